// Bytes linked into an executable, found by identifier and type. The table of the running
// program stands in for the executable's resource section; its address is the table that
// the stream player's resource lookup (FindRcDataBytes) receives.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qor {

constexpr uint32_t ResourceTypeIcon = 3;
constexpr uint32_t ResourceTypeRcData = 10;

struct EmbeddedResource {
    uint32_t identifier;
    uint32_t type;
    const uint8_t* bytes;
    uint32_t size;
};

struct ResourceTable {
    const EmbeddedResource* entries;
    size_t count;
};

// The table of the running executable, generated at build time for each program that
// embeds resources (see cmake/EmbedResources.cmake). Programs without resources get an
// empty table.
const ResourceTable& ProgramResources();

// The entry with this identifier and type, or null.
const EmbeddedResource* FindResource(const ResourceTable& table, uint32_t identifier,
                                     uint32_t type);

// The bytes of the RCDATA resource with this identifier in the table at address table (null
// for none), at most 2^31 - 1 of them; false when there is no such resource.
bool FindRcDataBytes(uintptr_t table, uint32_t identifier, const void*& bytes, size_t& size);

}  // namespace qor
