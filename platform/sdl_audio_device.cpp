/*
 * Plays one looping buffer through an SDL output device. SDL's audio thread calls Feed, which
 * pulls bytes from reader_, while the other methods steer that same reader from the caller's side.
 * Starting and clearing it happen under the device lock, so no callback runs in the middle of
 * either. Open must succeed before Play, and Close gives back the subsystem reference that Open
 * took.
 */
#include "platform/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <bit>

namespace qor {
namespace {

constexpr int OutputRate = 44100;
constexpr Uint8 OutputChannels = 2;
// At 44,100 Hz, 1024 frames last about 23 ms.
constexpr Uint16 CallbackFrames = 1024;

// The player's buffer holds native 16-bit samples; the device reads them as little-endian.
static_assert(std::endian::native == std::endian::little);

bool IsOutputFormat(const SDL_AudioSpec& spec) {
    return spec.freq == OutputRate && spec.format == AUDIO_S16LSB &&
           spec.channels == OutputChannels;
}

}  // namespace

bool SdlAudioDevice::Open() {
    failure_.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure_ = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = OutputRate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = OutputChannels;
    wanted.samples = CallbackFrames;
    wanted.callback = &SdlAudioDevice::Feed;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL either delivers exactly this format or fails.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ != 0 && IsOutputFormat(obtained)) return true;
    // The reason is read before the clean-up calls below, which could replace SDL's error text.
    failure_ = device_ != 0 ? "the device does not take 44,100 Hz 16-bit stereo" : SDL_GetError();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

void SdlAudioDevice::Play(const uint8_t* buffer, uint32_t byteCount) {
    SDL_LockAudioDevice(device_);
    reader_.Start(buffer, byteCount);
    SDL_UnlockAudioDevice(device_);
    playing_ = true;
    // SDL opens a device paused, so the callback starts running only here.
    SDL_PauseAudioDevice(device_, 0);
}

uint32_t SdlAudioDevice::BytesPlayed() {
    return reader_.BytesRead();
}

void SdlAudioDevice::Stop() {
    // The device stays unlocked during the fade: the callback has to run to play it, and IsSilent
    // takes the lock for each look.
    if (playing_ && !reader_.Muted()) reader_.FadeOut([this] { return IsSilent(); });
    SDL_LockAudioDevice(device_);
    reader_.Clear();
    SDL_UnlockAudioDevice(device_);
    playing_ = false;
    SDL_PauseAudioDevice(device_, 1);
}

bool SdlAudioDevice::IsSilent() {
    SDL_LockAudioDevice(device_);
    const bool silent = reader_.Silent();
    SDL_UnlockAudioDevice(device_);
    return silent;
}

void SdlAudioDevice::Close() {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetMuted(bool muted) {
    reader_.SetMuted(muted);
}

void SdlAudioDevice::SetPaused(bool paused) {
    reader_.SetPaused(paused);
}

void SDLCALL SdlAudioDevice::Feed(void* self, Uint8* stream, int length) {
    static_cast<SdlAudioDevice*>(self)->reader_.Read(stream, static_cast<uint32_t>(length));
}

}  // namespace qor
