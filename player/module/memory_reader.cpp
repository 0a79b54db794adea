// The reader over a block of memory, and the read and seek of every reader whose source is
// such a block. The position stays within 0..sourceSize.
#include "player/module/memory_reader.h"

#include <cstring>

namespace qor {

uint32_t InMemoryRead(ReaderState& state, void* destination, uint32_t count) {
    if (state.sourceData == nullptr) return 0;
    int64_t left = static_cast<int64_t>(state.sourceSize) - state.sourcePosition;
    if (left <= 0) return 0;
    uint32_t n = static_cast<uint64_t>(count) < static_cast<uint64_t>(left)
                     ? count
                     : static_cast<uint32_t>(left);
    std::memcpy(destination, state.sourceData + state.sourcePosition, n);
    state.sourcePosition += static_cast<int32_t>(n);
    return n;
}

int32_t InMemorySeek(ReaderState& state, int32_t offset, int32_t mode) {
    int64_t position = offset;
    if (mode != SeekFromStart) position += state.sourcePosition;
    if (position < 0) position = 0;
    if (position > state.sourceSize) position = state.sourceSize;
    state.sourcePosition = static_cast<int32_t>(position);
    return state.sourcePosition;
}

namespace {

void MemoryOpen(ReaderState& state, uintptr_t source) {
    state.sourceData = reinterpret_cast<const uint8_t*>(source);
    if (state.sourceSize < 0) state.sourceSize = 0;
    if (state.sourcePosition < 0 || state.sourcePosition > state.sourceSize)
        state.sourcePosition = 0;
}

void MemoryClose(ReaderState&) {}

}  // namespace

const SourceReader MemoryReader{MemoryOpen, MemoryClose, InMemoryRead, InMemorySeek};

}  // namespace qor
