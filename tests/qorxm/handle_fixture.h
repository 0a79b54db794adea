// The library's tests: a writer-built song of their own, and the same song rendered through
// the player's own block path to compare the handles with.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/handle_render.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {

// The first blocks * 884 frames of the song as the player's ring gets them (RenderBlock).
std::vector<int16_t> RingRender(const XmSong& song, int blocks);

// A song of two looped tones on channels 0 and 1 and a one-shot drum on channel 2, eight rows
// of speed 3 per pattern, orders 0 1 0 2 (order 2 plays the first pattern again).
XmSong TwoToneSong();

}  // namespace qor
