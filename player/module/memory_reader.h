// The reader over a block of memory, and the read and seek it shares with readers whose
// opened source is such a block.
#pragma once

#include "player/module/source_reader.h"

namespace qor {

// Opens the block at the source address; sourceSize is set before the open.
extern const SourceReader MemoryReader;

// Read and seek over sourceData, sourceSize bytes: a read delivers what is left of the block,
// a seek stays within 0..sourceSize.
uint32_t InMemoryRead(ReaderState& state, void* destination, uint32_t count);
int32_t InMemorySeek(ReaderState& state, int32_t offset, int32_t mode);

}  // namespace qor
