/*
 * Searches the table from the start, so the first entry matching both identifier and type wins.
 */
#include "platform/resources.h"

namespace qor {

const EmbeddedResource* FindResource(const ResourceTable& table, uint32_t identifier,
                                     uint32_t type) {
    for (size_t i = 0; i < table.count; ++i) {
        const EmbeddedResource& entry = table.entries[i];
        if (entry.identifier == identifier && entry.type == type) return &entry;
    }
    return nullptr;
}

}  // namespace qor
