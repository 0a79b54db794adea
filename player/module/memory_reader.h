// Readers over a block of memory: the memory reader itself and the resource reader, whose
// opened resource is such a block.
#pragma once

#include "player/module/source_reader.h"

namespace qor {

// Opens the block at the source address; sourceSize is set before the open.
extern const SourceReader MemoryReader;

// Opens the resource numbered by the source in the ResourceTable whose address sourceHandle
// holds.
extern const SourceReader ResourceReader;

}  // namespace qor
