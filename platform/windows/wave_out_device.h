// The player's audio device on the Windows wave output (winmm): the wave mapper opened for
// 44,100 Hz, signed 16-bit stereo, playing the one buffer as a single looping header.
#pragma once

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <cstdint>
#include <string>

#include "stream/audio_device.h"

namespace qor {

class WaveOutDevice final : public AudioDevice {
public:
    // Fails when there is no wave output or it cannot play exactly the player's format.
    bool Open() override;
    void Play(const uint8_t* buffer, uint32_t byteCount) override;
    uint32_t BytesPlayed() override;
    // Stops at once, with no fade.
    void Stop() override;
    void Close() override;
    // Silence through the device's own volume: the buffer goes on playing and counting.
    void SetMuted(bool muted) override;
    void SetPaused(bool paused) override;
    // The wave output's own text for the error.
    std::string OpenFailure() const override { return failure_; }

private:
    void ApplyVolume();

    HWAVEOUT device_ = nullptr;
    WAVEHDR header_{};
    bool prepared_ = false;
    bool playing_ = false;  // between Play and Stop
    bool paused_ = false;
    bool muted_ = false;
    std::string failure_;
};

}  // namespace qor
