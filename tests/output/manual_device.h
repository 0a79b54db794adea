// A stand-in for the audio device whose play position the test sets by hand. It records
// the calls made to it, keeps a copy of the buffer as it was when playback began, and lets
// the test wait until the streaming thread has acted on the position it was given.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <vector>

#include "stream/audio_device.h"

namespace qor {

enum class DeviceCall { Open, Play, Stop, Close };

inline void PrintTo(DeviceCall call, std::ostream* out) {
    static const char* const names[] = {"Open", "Play", "Stop", "Close"};
    *out << names[static_cast<int>(call)];
}

class ManualDevice final : public AudioDevice {
public:
    explicit ManualDevice(bool opens = true) : opens_(opens) {}

    bool Open() override;
    void Play(const uint8_t* buffer, uint32_t byteCount) override;
    uint32_t BytesPlayed() override;
    void Stop() override;
    void Close() override;
    // Kept, not recorded among the calls.
    void SetMuted(bool muted) override;
    void SetPaused(bool paused) override;

    // The position BytesPlayed reports from now on.
    void MoveTo(uint32_t bytesPlayed);
    // Waits until the position has been read twice since MoveTo: the writer has read it
    // and then finished the catch-up that followed, and now polls without rendering.
    // False when that did not happen within a generous time (a writer that hangs).
    [[nodiscard]] bool WaitForCatchUp() { return WaitForQueries(2); }
    // Waits until the position has been read count times since MoveTo; false as above.
    [[nodiscard]] bool WaitForQueries(uint64_t count);
    // Number of BytesPlayed calls so far.
    uint64_t QueryCount();

    std::vector<DeviceCall> Calls();
    // The buffer as it was handed to Play (empty before).
    std::vector<uint8_t> PlayedAtStart();
    // The buffer being played; the test reads it only while the writer is caught up.
    const int16_t* Buffer();
    bool Muted();
    bool Paused();

private:
    void Record(DeviceCall call);

    const bool opens_;
    std::mutex mutex_;
    std::condition_variable queried_;
    std::vector<DeviceCall> calls_;
    std::vector<uint8_t> playedAtStart_;
    const uint8_t* buffer_ = nullptr;
    uint32_t position_ = 0;
    uint64_t queriesSinceMove_ = 0;
    uint64_t queries_ = 0;
    bool muted_ = false;
    bool paused_ = false;
};

}  // namespace qor
