#include "platform/windows/wave_out_device.h"

#include <atomic>

namespace qor {
namespace {

constexpr DWORD OutputRate = 44100;
constexpr WORD OutputChannels = 2;
constexpr WORD SampleBits = 16;
constexpr DWORD RepeatForEver = 0xFFFFFFFF;
constexpr DWORD FullVolume = 0xFFFFFFFF;  // both channels at 0xFFFF

WAVEFORMATEX OutputFormat() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = OutputChannels;
    format.nSamplesPerSec = OutputRate;
    format.nBlockAlign = OutputChannels * SampleBits / 8;
    format.nAvgBytesPerSec = OutputRate * format.nBlockAlign;
    format.wBitsPerSample = SampleBits;
    return format;
}

std::string ErrorText(MMRESULT result) {
    char text[MAXERRORLENGTH] = {};
    if (waveOutGetErrorTextA(result, text, sizeof text) != MMSYSERR_NOERROR) {
        return "wave output error " + std::to_string(result);
    }
    return text;
}

}  // namespace

bool WaveOutDevice::Open() {
    failure_.clear();
    WAVEFORMATEX format = OutputFormat();
    const MMRESULT result = waveOutOpen(&device_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
    if (result == MMSYSERR_NOERROR) {
        ApplyVolume();
        return true;
    }
    device_ = nullptr;
    failure_ = ErrorText(result);
    return false;
}

void WaveOutDevice::Play(const uint8_t* buffer, uint32_t byteCount) {
    header_ = {};
    header_.lpData = reinterpret_cast<LPSTR>(const_cast<uint8_t*>(buffer));
    header_.dwBufferLength = byteCount;
    header_.dwFlags = WHDR_BEGINLOOP | WHDR_ENDLOOP;
    header_.dwLoops = RepeatForEver;
    prepared_ = waveOutPrepareHeader(device_, &header_, sizeof header_) == MMSYSERR_NOERROR;
    // Paused before the write, so that a play asked for while paused starts paused.
    if (paused_) waveOutPause(device_);
    waveOutWrite(device_, &header_, sizeof header_);
    playing_ = true;
}

// The fence publishes the caller's writes to the buffer before it looks at the position,
// as the device reads the buffer on its own.
uint32_t WaveOutDevice::BytesPlayed() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    MMTIME time{};
    time.wType = TIME_BYTES;
    waveOutGetPosition(device_, &time, sizeof time);
    return time.wType == TIME_BYTES ? time.u.cb : 0;
}

void WaveOutDevice::Stop() {
    waveOutReset(device_);
    if (prepared_) waveOutUnprepareHeader(device_, &header_, sizeof header_);
    prepared_ = false;
    header_ = {};
    playing_ = false;
}

void WaveOutDevice::Close() {
    waveOutClose(device_);
    device_ = nullptr;
}

void WaveOutDevice::SetMuted(bool muted) {
    muted_ = muted;
    ApplyVolume();
}

void WaveOutDevice::SetPaused(bool paused) {
    paused_ = paused;
    if (device_ == nullptr || !playing_) return;
    if (paused) {
        waveOutPause(device_);
    } else {
        waveOutRestart(device_);
    }
}

void WaveOutDevice::ApplyVolume() {
    if (device_ != nullptr) waveOutSetVolume(device_, muted_ ? 0 : FullVolume);
}

}  // namespace qor
