// The sequencer: one call per tick, reading rows on tick 0 and running the per-tick
// effects on the others.
#pragma once

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"

namespace qor {

void AdvanceTick(Module& module, SequencerState& state);

// Starts the next tick: AdvanceTick, and the tick's length in output frames, at least 1 (a
// tick of no frames would never let the output move on). The length is read once the tick
// has been processed, so a tempo change lasts from the tick that sets it.
uint32_t StartTick(Module& module, SequencerState& state);

}  // namespace qor
