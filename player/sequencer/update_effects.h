// The ticks after a row's first: the per-tick half of every effect of the row.
#pragma once

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"

namespace qor {

// Ticks after the first: the per-tick half of every effect.
void UpdateEffects(Module& module, SequencerState& state);

}  // namespace qor
