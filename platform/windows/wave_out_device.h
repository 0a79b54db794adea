// The player's audio device on the Windows wave output (winmm): the wave mapper opened for
// 44,100 Hz, signed 16-bit stereo, and a thread of the device's own that keeps a few short
// blocks queued, each read from the player's looping buffer through a LoopingReader as the
// device hands it back played; so a pause, a resume and a stop fade the level as on the other
// systems.
#pragma once

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/looping_reader.h"
#include "stream/audio_device.h"

namespace qor {

class WaveOutDevice final : public AudioDevice {
public:
    // Fails when there is no wave output or it cannot play exactly the player's format; once
    // open, the device plays silence until Play.
    bool Open() override;
    void Play(const uint8_t* buffer, uint32_t byteCount) override;
    // The bytes read into blocks (LoopingReader::BytesRead).
    uint32_t BytesPlayed() override;
    // Fades the sound out over the buffer's next LoopingReader::FadeFrames frames and waits
    // until they are read into a block (100 ms at most); at once when muted or already silent.
    void Stop() override;
    // Lets the blocks that hold sound play out first (a stop's fade is heard whole).
    void Close() override;
    void SetMuted(bool muted) override;
    void SetPaused(bool paused) override;
    // The wave output's own text for the error.
    std::string OpenFailure() const override { return failure_; }

private:
    // 46 ms queued in all, as short as keeps the output fed.
    static constexpr int BlockCount = 4;
    static constexpr uint32_t BlockBytes = 512 * 4;

    bool QueueBlocks();
    void Feed();
    void Refill();
    bool IsSilent();
    bool SoundQueued() const;

    HWAVEOUT device_ = nullptr;
    HANDLE blockPlayed_ = nullptr;  // set by the device each time it hands a block back
    std::vector<uint8_t> blockBytes_;
    std::array<WAVEHDR, BlockCount> blocks_{};
    int nextBlock_ = 0;  // the feeding thread's: the block the device hands back next
    // Blocks queued since Open, and the number of the last one that held sound.
    std::atomic<uint64_t> blocksQueued_{0};
    std::atomic<uint64_t> lastSound_{0};
    std::thread feeder_;
    std::atomic<bool> closing_{false};
    std::mutex readLock_;   // the reader is read, started and cleared under it
    LoopingReader reader_;  // the feeding thread's output
    bool playing_ = false;  // between Play and Stop
    std::string failure_;
};

}  // namespace qor
