// Where in the song a block starts, and what sounds there, for whoever notes it beside the
// block's frames.
#pragma once

#include <cstdint>

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"

namespace qor {

struct PlayPosition {
    int32_t orderPosition;
    int32_t row;
};

// The order position and row that the next rendered frame of the module belongs to: a
// tick that has frames left continues the current row; a tick still to start on tick 0
// begins the row a pending jump or the normal advance leads to.
PlayPosition NextFramePosition(const Module& module);

// The voices of the pool that are sounding (that have a sample).
int SoundingVoices(const SequencerState& state);

}  // namespace qor
