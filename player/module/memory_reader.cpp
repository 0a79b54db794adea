// Readers over a block of memory: the memory reader itself and the resource reader, whose
// opened resource is such a block. The position stays within 0..sourceSize.
#include "player/module/memory_reader.h"

#include <cstring>

#include "platform/resources.h"

namespace qor {

namespace {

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

void MemoryOpen(ReaderState& state, uintptr_t source) {
    state.sourceData = reinterpret_cast<const uint8_t*>(source);
    if (state.sourceSize < 0) state.sourceSize = 0;
    if (state.sourcePosition < 0 || state.sourcePosition > state.sourceSize)
        state.sourcePosition = 0;
}

void MemoryClose(ReaderState&) {}

// sourceHandle holds the address of a ResourceTable; after open it holds the address of the
// entry found (0 when there is none).
void ResourceOpen(ReaderState& state, uintptr_t source) {
    const auto* table = reinterpret_cast<const ResourceTable*>(state.sourceHandle);
    const EmbeddedResource* entry =
        table == nullptr ? nullptr
                         : FindResource(*table, static_cast<uint32_t>(source), ResourceTypeRcData);
    state.sourceHandle = reinterpret_cast<intptr_t>(entry);
    state.sourceData = entry != nullptr ? entry->bytes : nullptr;
    uint32_t size = entry != nullptr && entry->bytes != nullptr ? entry->size : 0;
    state.sourceSize =
        size > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(size);
    state.sourcePosition = 0;
}

void ResourceClose(ReaderState& state) {
    state.sourceHandle = 0;
}

}  // namespace

const SourceReader ResourceReader{ResourceOpen, ResourceClose, InMemoryRead, InMemorySeek};
const SourceReader MemoryReader{MemoryOpen, MemoryClose, InMemoryRead, InMemorySeek};

}  // namespace qor
