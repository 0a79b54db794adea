// Mixing the frames of one chunk of one voice: the position advances by the step (negated
// while the voice plays backwards) after the fraction's lowest bit is cleared.
#pragma once

#include <cstdint>

#include "player/mixer/frame_kernels.h"
#include "player/mixer/voice.h"

namespace qor {

// Mixes frames frames of the voice at its steady gains and moves its position on.
void MixSteadyChunk(Voice& voice, const FrameKernels& kernels, float* destination, uint32_t frames);

// Moves the voice's position on by frames frames without mixing them, as MixSteadyChunk
// does at weight 0 on both sides.
void AdvanceSilentChunk(Voice& voice, uint32_t frames);

// Mixes frames frames of the voice along its ramp, moves its position on and writes the
// ramp back (frames may be 0: then nothing changes).
void MixRampChunk(Voice& voice, const FrameKernels& kernels, float* destination, uint32_t frames);

}  // namespace qor
