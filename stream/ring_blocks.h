// Rendering the ring block by block from the songs' handles, with a note of what each block
// holds, so that a display can tell what is heard while the renderer works two seconds ahead.
#pragma once

#include "stream/stream_player.h"

namespace qor::stream {

// Notes what block writeBlock starts with, fills it from the song rendered now (and from the
// next song of a list where one ends), then moves writeBlock on. Past the last song of a list
// the block is silent. Never allocates or waits.
void RenderRingBlock(StreamPlayer& player);

// Renders all the ring's blocks, 0 to 99; writeBlock is 0 before and after.
void RenderWholeRing(StreamPlayer& player);

}  // namespace qor::stream
