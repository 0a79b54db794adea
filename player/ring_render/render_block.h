// Renders ring block writeBlock: ticks and mixing into the float area, then 16-bit PCM.
#pragma once

#include "player/ring_render/player_state.h"

namespace qor {

void RenderBlock(Player& player);

}  // namespace qor
