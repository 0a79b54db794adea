// What a sound device plays from the player's one looping buffer, block by block as its output
// asks: the buffer's bytes as they are while the level is full. A pause, a resume and a stop
// move the level one step a frame over FadeFrames frames instead of cutting the sound; the
// frames themselves are not changed and none is left out or played twice. While muted the
// reader gives silence but reads and counts on, in step. Standard library only.
//
// Start, Clear, Read and Silent belong to the device's output thread: the device calls them
// under the lock that thread reads under. The settings and the count may be used anywhere.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace qor {

class LoopingReader {
public:
    // 20 ms at 44,100 Hz: frame k of a fade is scaled by level / FadeFrames (rounded towards
    // zero), the level stepping by one each frame.
    static constexpr uint32_t FadeFrames = 882;

    // Reads buffer (byteCount bytes) from its first byte on, the count from 0; at full level,
    // or silent when paused. A stop's fade is over.
    void Start(const uint8_t* buffer, uint32_t byteCount);
    // Reads nothing from now on: silence.
    void Clear();
    // Fills length bytes of output (whole frames).
    void Read(uint8_t* output, uint32_t length);
    // The level is at silence (or nothing is read).
    bool Silent() const { return buffer_ == nullptr || level_ == 0; }

    // Bytes read since Start; wraps at 2^32. Also publishes the caller's writes to the buffer
    // to the output thread: the read is a read-modify-write that the thread's next count
    // update synchronizes with.
    uint32_t BytesRead() { return bytesRead_.fetch_add(0, std::memory_order_acq_rel); }
    void SetMuted(bool muted) { muted_.store(muted); }
    bool Muted() const { return muted_.load(); }
    void SetPaused(bool paused) { paused_.store(paused); }
    // Fades the level out to silence, as a pause does, until the next Start, and waits until
    // the output thread has read the fade: until silent() (which asks Silent under the
    // device's lock) holds, checked every millisecond; a device that does not play on is not
    // waited for beyond 100 ms, a few outputs' worth.
    template <typename IsSilent>
    void FadeOut(IsSilent silent) {
        stopping_.store(true);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (!silent() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    static constexpr uint32_t FrameBytes = 4;

    std::atomic<bool> muted_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> stopping_{false};  // from FadeOut to the next Start
    std::atomic<uint32_t> bytesRead_{0};
    // The output thread's.
    const uint8_t* buffer_ = nullptr;
    uint32_t bufferBytes_ = 0;
    uint32_t readPosition_ = 0;
    uint32_t level_ = FadeFrames;  // 0 silent, FadeFrames full
};

}  // namespace qor
