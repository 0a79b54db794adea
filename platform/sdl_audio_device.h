// The player's audio device on SDL2 audio: 44,100 Hz, signed 16-bit little-endian stereo,
// one looping buffer read by SDL's audio callback. A pause, a resume and a stop fade the level
// over PauseFadeFrames frames instead of cutting the sound; the frames themselves are not changed
// and none is left out or played twice.
#pragma once

#include <SDL2/SDL_audio.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "stream/audio_device.h"

namespace qor {

class SdlAudioDevice final : public AudioDevice {
public:
    // 20 ms at 44,100 Hz: frame k of a fade is scaled by level / PauseFadeFrames (rounded
    // towards zero), the level stepping by one each frame.
    static constexpr uint32_t PauseFadeFrames = 882;

    // Fails when SDL has no audio output or cannot open exactly the player's format.
    bool Open() override;
    void Play(const uint8_t* buffer, uint32_t byteCount) override;
    // Also publishes the caller's writes to the buffer to the audio callback: the read is a
    // read-modify-write that the callback's next count update synchronizes with.
    uint32_t BytesPlayed() override;
    // Fades the sound out over the buffer's next PauseFadeFrames frames and waits until the
    // callback has played them (100 ms at most); at once when muted or already silent.
    void Stop() override;
    void Close() override;
    void SetMuted(bool muted) override;
    void SetPaused(bool paused) override;
    // SDL's own reason.
    std::string OpenFailure() const override { return failure_; }

private:
    static void SDLCALL Feed(void* self, Uint8* stream, int length);
    void CopyOut(Uint8* stream, uint32_t length);
    void FadeOut();
    bool IsSilent();

    SDL_AudioDeviceID device_ = 0;
    std::string failure_;
    static constexpr uint32_t FrameBytes = 4;

    bool playing_ = false;  // between Play and Stop
    std::atomic<bool> paused_{false};
    std::atomic<bool> stopping_{false};  // from Stop's fade to the next Play
    // Read by the callback and set with the device locked.
    const uint8_t* buffer_ = nullptr;
    uint32_t bufferBytes_ = 0;
    uint32_t readPosition_ = 0;
    std::atomic<uint32_t> bytesPlayed_{0};
    std::atomic<bool> muted_{false};
    uint32_t level_ = PauseFadeFrames;  // the callback's: 0 silent, PauseFadeFrames full
};

}  // namespace qor
