// The player's audio device on SDL2 audio: 44,100 Hz, signed 16-bit little-endian stereo,
// one looping buffer read by SDL's audio callback through a LoopingReader, so that a pause,
// a resume and a stop fade the level instead of cutting the sound.
#pragma once

#include <SDL2/SDL_audio.h>

#include <string>

#include "platform/looping_reader.h"
#include "stream/audio_device.h"

namespace qor {

class SdlAudioDevice final : public AudioDevice {
public:
    // Fails when SDL has no audio output or cannot open exactly the player's format.
    bool Open() override;
    void Play(const uint8_t* buffer, uint32_t byteCount) override;
    // The bytes the callback has read; also publishes the caller's writes to the buffer to
    // the callback (LoopingReader::BytesRead).
    uint32_t BytesPlayed() override;
    // Fades the sound out over the buffer's next LoopingReader::FadeFrames frames and waits
    // until the callback has played them (100 ms at most); at once when muted or already
    // silent.
    void Stop() override;
    void Close() override;
    void SetMuted(bool muted) override;
    void SetPaused(bool paused) override;
    // SDL's own reason.
    std::string OpenFailure() const override { return failure_; }

private:
    static void SDLCALL Feed(void* self, Uint8* stream, int length);
    bool IsSilent();

    SDL_AudioDeviceID device_ = 0;
    std::string failure_;
    bool playing_ = false;  // between Play and Stop
    LoopingReader reader_;  // read by the callback, started and cleared with the device locked
};

}  // namespace qor
