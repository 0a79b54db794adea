#include "platform/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <thread>

namespace qor {
namespace {

constexpr int OutputRate = 44100;
constexpr Uint8 OutputChannels = 2;
constexpr Uint16 CallbackFrames = 1024;
// A stop waits this long at most for its fade: a few callbacks' worth.
constexpr auto StopFadeLimit = std::chrono::milliseconds(100);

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
    failure_ = device_ != 0 ? "the device does not take 44,100 Hz 16-bit stereo" : SDL_GetError();
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

void SdlAudioDevice::Play(const uint8_t* buffer, uint32_t byteCount) {
    SDL_LockAudioDevice(device_);
    buffer_ = buffer;
    bufferBytes_ = byteCount;
    readPosition_ = 0;
    bytesPlayed_.store(0);
    stopping_.store(false);
    level_ = paused_.load() ? 0 : PauseFadeFrames;
    SDL_UnlockAudioDevice(device_);
    playing_ = true;
    SDL_PauseAudioDevice(device_, 0);
}

uint32_t SdlAudioDevice::BytesPlayed() {
    return bytesPlayed_.fetch_add(0, std::memory_order_acq_rel);
}

void SdlAudioDevice::Stop() {
    if (playing_ && !muted_.load()) FadeOut();
    SDL_LockAudioDevice(device_);
    buffer_ = nullptr;
    SDL_UnlockAudioDevice(device_);
    playing_ = false;
    SDL_PauseAudioDevice(device_, 1);
}

// Lets the callback lower the level to silence, as a pause does, and waits until it has; a
// device that does not play on is not waited for beyond the limit.
void SdlAudioDevice::FadeOut() {
    stopping_.store(true);
    const auto limit = std::chrono::steady_clock::now() + StopFadeLimit;
    while (!IsSilent() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool SdlAudioDevice::IsSilent() {
    SDL_LockAudioDevice(device_);
    const bool silent = level_ == 0;
    SDL_UnlockAudioDevice(device_);
    return silent;
}

void SdlAudioDevice::Close() {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::SetMuted(bool muted) {
    muted_.store(muted);
}

void SdlAudioDevice::SetPaused(bool paused) {
    paused_.store(paused);
}

void SDLCALL SdlAudioDevice::Feed(void* self, Uint8* stream, int length) {
    static_cast<SdlAudioDevice*>(self)->CopyOut(stream, static_cast<uint32_t>(length));
}

// While the level is full the buffer's bytes are copied as they are; a pause or a stop lowers
// it one step a frame to silence, after which nothing is read and the count stands still, and a
// resume raises it again from the frame where the pause stopped.
void SdlAudioDevice::CopyOut(Uint8* stream, uint32_t length) {
    if (buffer_ == nullptr || bufferBytes_ == 0) {
        std::memset(stream, 0, length);
        return;
    }
    const bool muted = muted_.load();
    const uint32_t target = paused_.load() || stopping_.load() ? 0 : PauseFadeFrames;
    uint32_t done = 0;
    uint32_t read = 0;
    while (done < length && (level_ == PauseFadeFrames && target == PauseFadeFrames)) {
        const uint32_t chunk = std::min(length - done, bufferBytes_ - readPosition_);
        if (muted) {
            std::memset(stream + done, 0, chunk);
        } else {
            std::memcpy(stream + done, buffer_ + readPosition_, chunk);
        }
        done += chunk;
        read += chunk;
        readPosition_ = (readPosition_ + chunk) % bufferBytes_;
    }
    for (; done + FrameBytes <= length; done += FrameBytes) {
        if (level_ != target) level_ += level_ < target ? 1 : -1;
        if (level_ == 0) {
            std::memset(stream + done, 0, length - done);
            done = length;
            break;
        }
        int16_t frame[2];
        std::memcpy(frame, buffer_ + readPosition_, FrameBytes);
        for (int16_t& sample : frame) {
            sample = muted ? 0
                           : static_cast<int16_t>(sample * static_cast<int32_t>(level_) /
                                                  static_cast<int32_t>(PauseFadeFrames));
        }
        std::memcpy(stream + done, frame, FrameBytes);
        read += FrameBytes;
        readPosition_ = (readPosition_ + FrameBytes) % bufferBytes_;
    }
    std::memset(stream + done, 0, length - done);
    bytesPlayed_.fetch_add(read, std::memory_order_acq_rel);
}

}  // namespace qor
