/*
 * Finds embedded resources by scanning a table from front to back; the second lookup takes the
 * table as an integer address and narrows the search to RCDATA.
 */
#include "platform/resources.h"

#include <algorithm>
#include <limits>

namespace qor {

const EmbeddedResource* FindResource(const ResourceTable& table, uint32_t identifier,
                                     uint32_t type) {
    for (size_t i = 0; i < table.count; ++i) {
        const EmbeddedResource& entry = table.entries[i];
        // With duplicates the earliest entry wins.
        if (entry.identifier == identifier && entry.type == type) return &entry;
    }
    return nullptr;
}

bool FindRcDataBytes(uintptr_t table, uint32_t identifier, const void*& bytes, size_t& size) {
    const auto* resources = reinterpret_cast<const ResourceTable*>(table);
    const EmbeddedResource* entry =
        resources == nullptr ? nullptr : FindResource(*resources, identifier, ResourceTypeRcData);
    // On failure bytes and size keep their old values.
    if (entry == nullptr || entry->bytes == nullptr) return false;
    bytes = entry->bytes;
    size = std::min<size_t>(entry->size, std::numeric_limits<int32_t>::max());
    return true;
}

}  // namespace qor
