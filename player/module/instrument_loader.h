// The loader's step after the patterns: the instruments, each with its samples.
#pragma once

#include "player/module/load_context.h"

namespace qor {

// Reads the instruments and their samples; false when the load fails.
bool LoadInstruments(LoadContext& context);

// Points the sample slots from `from` to 15 at dummySample.
void PointSlotsAtDummy(Instrument& instrument, int from);

// An instrument that the source ended before: no samples and nothing else. Returns true: the
// load goes on.
bool MakeUnreached(Instrument& instrument);

}  // namespace qor
