// The resource reader: the opened resource is a block of memory, read and sought like one.
#include "platform/resource_reader.h"

#include <cstdint>

#include "platform/resources.h"
#include "player/module/memory_reader.h"

namespace qor {
namespace {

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

}  // namespace qor
