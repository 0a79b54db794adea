// The loader's step after the module header: the patterns.
#pragma once

#include <cstdint>

#include "player/module/load_context.h"

namespace qor {

// Reads the stored patterns into unpacked cells; false when the load fails.
bool LoadPatterns(LoadContext& context, uint16_t storedPatternCount, uint16_t storedChannelCount);

}  // namespace qor
