// Where a voice's next loop boundary lies, and what happens when the voice reaches it:
// a forward wrap, a ping-pong mirror, or the end of the sample.
#pragma once

#include <cstdint>

#include "player/mixer/voice.h"

namespace qor {

// The smallest number of output frames after which the voice's position has reached or
// passed its boundary (the loop end playing forwards, the loop start playing backwards)
// when that is at most wanted, otherwise a number above wanted. 0 when the voice stands on
// or past the boundary.
uint64_t FramesToBoundary(const Voice& voice, uint32_t wanted);

// The voice has reached its boundary: wraps a forward loop, mirrors a ping-pong loop, or
// ends the sample (sample = null, position 0), which leaves a tail of its last frame when
// the sample has frames. Returns whether it left a new tail, to be mixed at once.
bool HandleBoundary(Voice& voice);

}  // namespace qor
