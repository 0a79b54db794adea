// The samples of one instrument: their headers, then their data.
#pragma once

#include "player/module/load_context.h"

namespace qor {

// Reads the sample headers of an instrument whose header said sampleCount samples, then
// their data; false when the load fails.
bool LoadSamples(LoadContext& context, Instrument& instrument, int sampleCount);

}  // namespace qor
