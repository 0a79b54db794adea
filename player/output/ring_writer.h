// Writing one ring block with a note of where in the song it starts, so that a display can
// tell what is being heard while the writer works two seconds ahead.
#pragma once

#include <cstdint>

#include "player/output/player_state.h"

namespace qor {

struct PlayPosition {
    int32_t orderPosition;
    int32_t row;
};

uint32_t PackPlayPosition(PlayPosition position);
PlayPosition UnpackPlayPosition(uint32_t packed);

// The order position and row that the next rendered frame of the module belongs to: a
// tick that has frames left continues the current row; a tick still to start on tick 0
// begins the row a pending jump or the normal advance leads to.
PlayPosition NextFramePosition(const Module& module);

// Notes the position at which block writeBlock starts, then renders it with RenderBlock.
void RenderRingBlock(Player& player);

// The position noted for a ring block (0..99) when it was last rendered.
PlayPosition BlockStartPosition(const Player& player, int block);

}  // namespace qor
