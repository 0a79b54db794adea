#include "platform/looping_reader.h"

#include <algorithm>
#include <cstring>

namespace qor {

void LoopingReader::Start(const uint8_t* buffer, uint32_t byteCount) {
    buffer_ = buffer;
    bufferBytes_ = byteCount;
    readPosition_ = 0;
    bytesRead_.store(0);
    stopping_.store(false);
    level_ = paused_.load() ? 0 : FadeFrames;
}

void LoopingReader::Clear() {
    buffer_ = nullptr;
}

// While the level is full the buffer's bytes are copied as they are; a pause or a stop lowers
// it one step a frame to silence, after which nothing is read and the count stands still, and
// a resume raises it again from the frame where the pause stopped.
void LoopingReader::Read(uint8_t* output, uint32_t length) {
    if (buffer_ == nullptr || bufferBytes_ == 0) {
        std::memset(output, 0, length);
        return;
    }
    const bool muted = muted_.load();
    const uint32_t target = paused_.load() || stopping_.load() ? 0 : FadeFrames;
    uint32_t done = 0;
    uint32_t read = 0;
    while (done < length && (level_ == FadeFrames && target == FadeFrames)) {
        const uint32_t chunk = std::min(length - done, bufferBytes_ - readPosition_);
        if (muted) {
            std::memset(output + done, 0, chunk);
        } else {
            std::memcpy(output + done, buffer_ + readPosition_, chunk);
        }
        done += chunk;
        read += chunk;
        readPosition_ = (readPosition_ + chunk) % bufferBytes_;
    }
    for (; done + FrameBytes <= length; done += FrameBytes) {
        if (level_ != target) level_ += level_ < target ? 1 : -1;
        if (level_ == 0) {
            std::memset(output + done, 0, length - done);
            done = length;
            break;
        }
        int16_t frame[2];
        std::memcpy(frame, buffer_ + readPosition_, FrameBytes);
        for (int16_t& sample : frame) {
            sample = muted ? 0
                           : static_cast<int16_t>(sample * static_cast<int32_t>(level_) /
                                                  static_cast<int32_t>(FadeFrames));
        }
        std::memcpy(output + done, frame, FrameBytes);
        read += FrameBytes;
        readPosition_ = (readPosition_ + FrameBytes) % bufferBytes_;
    }
    std::memset(output + done, 0, length - done);
    bytesRead_.fetch_add(read, std::memory_order_acq_rel);
}

}  // namespace qor
