// A row's first tick: every cell of the row acts on its channel.
#pragma once

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"

namespace qor {

// Tick 0: applies every cell of the current row to its channel.
void ProcessRow(Module& module, SequencerState& state);

}  // namespace qor
