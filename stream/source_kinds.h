// Which source a start of the player reads: the low 8 bits of PlayModule's flags.
#pragma once

#include <cstdint>

namespace qor {

constexpr uint32_t SourceResource = 0;
constexpr uint32_t SourceMemory = 1;
constexpr uint32_t SourceFile = 2;

}  // namespace qor
