// Where a voice's next loop boundary lies, and what happens when the voice reaches it:
// a forward wrap, a ping-pong mirror, or the end of the sample.
#pragma once

#include <cstdint>

#include "player/mixer/voice.h"

namespace qor {

// The smallest count of steps that covers distance when that is at most wanted, otherwise
// wanted + 1 (a step of 0 never covers it). Inline: the forward-loop pass counts its chunks
// with it too.
inline uint64_t StepsToCover(uint64_t distance, uint64_t step, uint32_t wanted) {
    if (static_cast<unsigned __int128>(wanted) * step < distance) return uint64_t{wanted} + 1;
    const uint64_t count = distance / step;
    return count * step < distance ? count + 1 : count;
}

// The frame a forward wrap at the loop end leaves: the loop length taken off once, and
// again while the frame is at or past the loop end (unsigned), which lands at loopStart +
// (frame - loopStart) modulo the loop length, computed in one step.
inline uint32_t WrappedFrame(uint32_t frame, uint32_t loopStart, uint32_t loopLength,
                             uint32_t loopEnd) {
    const uint32_t once = frame - loopLength;
    return once >= loopEnd ? loopStart + (once - loopStart) % loopLength : once;
}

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
