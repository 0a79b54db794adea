// A list's songs on the ring: each ring block copied from the songs' own blocks (see
// song_sequence.h), the next song taken over where one ends.
#pragma once

#include <cstdint>

#include "player/output/player_state.h"

namespace qor {

// Fills ring block writeBlock from the songs and notes what it holds, then moves writeBlock
// on. Past the last song the block is silent. Never allocates or waits.
void RenderListBlock(Player& player);

// Renders the song's first `blocks` blocks and drops them, so that the next ring block
// starts with its block number `blocks`. False when its passes end before that.
bool RunSongForward(Player& player, uint64_t blocks);

}  // namespace qor
