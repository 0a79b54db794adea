#include "platform/windows/wave_out_device.h"

#include <chrono>
#include <system_error>

namespace qor {
namespace {

constexpr DWORD OutputRate = 44100;
constexpr WORD OutputChannels = 2;
constexpr WORD SampleBits = 16;
// Close waits this long at most for the blocks with sound to play out: twice the queue.
constexpr auto PlayOutLimit = std::chrono::milliseconds(100);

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
    blockPlayed_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (blockPlayed_ == nullptr) {
        failure_ = "no event for the wave output";
        return false;
    }
    WAVEFORMATEX format = OutputFormat();
    const MMRESULT result =
        waveOutOpen(&device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(blockPlayed_), 0,
                    CALLBACK_EVENT);
    if (result == MMSYSERR_NOERROR && QueueBlocks()) return true;
    failure_ = result == MMSYSERR_NOERROR ? "no thread for the wave output" : ErrorText(result);
    if (result == MMSYSERR_NOERROR) waveOutClose(device_);
    device_ = nullptr;
    CloseHandle(blockPlayed_);
    blockPlayed_ = nullptr;
    return false;
}

// Queues every block (silence, as nothing plays yet) and starts the thread that refills them.
bool WaveOutDevice::QueueBlocks() {
    blockBytes_.assign(BlockCount * BlockBytes, 0);
    for (int i = 0; i < BlockCount; ++i) {
        blocks_[i] = {};
        blocks_[i].lpData = reinterpret_cast<LPSTR>(blockBytes_.data() + i * BlockBytes);
        blocks_[i].dwBufferLength = BlockBytes;
        waveOutPrepareHeader(device_, &blocks_[i], sizeof blocks_[i]);
        blocks_[i].dwFlags |= WHDR_DONE;
    }
    nextBlock_ = 0;
    blocksQueued_.store(0);
    lastSound_.store(0);
    Refill();
    try {
        feeder_ = std::thread(&WaveOutDevice::Feed, this);
    } catch (const std::system_error&) {
        waveOutReset(device_);
        for (WAVEHDR& block : blocks_) waveOutUnprepareHeader(device_, &block, sizeof block);
        return false;
    }
    return true;
}

// At the priority of a sound output, so that the short queue never runs dry.
void WaveOutDevice::Feed() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    while (!closing_.load()) {
        WaitForSingleObject(blockPlayed_, INFINITE);
        Refill();
    }
}

// Reads each block the device has handed back, in the order it plays them, and queues it
// again.
void WaveOutDevice::Refill() {
    while (!closing_.load() && (blocks_[nextBlock_].dwFlags & WHDR_DONE) != 0) {
        WAVEHDR& block = blocks_[nextBlock_];
        bool sound = false;
        {
            const std::lock_guard<std::mutex> hold(readLock_);
            const bool silentBefore = reader_.Silent();
            reader_.Read(reinterpret_cast<uint8_t*>(block.lpData), block.dwBufferLength);
            sound = !(silentBefore && reader_.Silent()) && !reader_.Muted();
        }
        waveOutWrite(device_, &block, sizeof block);
        const uint64_t queued = blocksQueued_.fetch_add(1) + 1;
        if (sound) lastSound_.store(queued);
        nextBlock_ = (nextBlock_ + 1) % BlockCount;
    }
}

void WaveOutDevice::Play(const uint8_t* buffer, uint32_t byteCount) {
    const std::lock_guard<std::mutex> hold(readLock_);
    reader_.Start(buffer, byteCount);
    playing_ = true;
}

uint32_t WaveOutDevice::BytesPlayed() {
    return reader_.BytesRead();
}

void WaveOutDevice::Stop() {
    if (playing_ && !reader_.Muted()) reader_.FadeOut([this] { return IsSilent(); });
    const std::lock_guard<std::mutex> hold(readLock_);
    reader_.Clear();
    playing_ = false;
}

bool WaveOutDevice::IsSilent() {
    const std::lock_guard<std::mutex> hold(readLock_);
    return reader_.Silent();
}

// A block read with sound is played once as many blocks have been queued after it as the
// device holds: each was queued when the one before it in the queue came back.
bool WaveOutDevice::SoundQueued() const {
    return blocksQueued_.load() < lastSound_.load() + BlockCount;
}

void WaveOutDevice::Close() {
    if (device_ == nullptr) return;
    const auto limit = std::chrono::steady_clock::now() + PlayOutLimit;
    while (SoundQueued() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    closing_.store(true);
    SetEvent(blockPlayed_);
    feeder_.join();
    closing_.store(false);
    waveOutReset(device_);
    for (WAVEHDR& block : blocks_) waveOutUnprepareHeader(device_, &block, sizeof block);
    waveOutClose(device_);
    device_ = nullptr;
    CloseHandle(blockPlayed_);
    blockPlayed_ = nullptr;
}

void WaveOutDevice::SetMuted(bool muted) {
    reader_.SetMuted(muted);
}

void WaveOutDevice::SetPaused(bool paused) {
    reader_.SetPaused(paused);
}

}  // namespace qor
