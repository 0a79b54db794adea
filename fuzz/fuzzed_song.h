// Reads a song's settings, instruments and pattern cells from fuzzer bytes, so that almost
// every input is a module that loads and the fuzzer explores the sequencer and the mixer:
// effect and volume-column combinations, tempo, envelope shapes, loop bounds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/xmwriter/xm_writer.h"

namespace qor::fuzz {

XmSong SongFromBytes(const uint8_t* data, size_t size);

}  // namespace qor::fuzz
