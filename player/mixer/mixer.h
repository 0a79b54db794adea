// Adds every sounding voice, resampled with linear interpolation, into stereo float frames.
#pragma once

#include <cstdint>

#include "player/mixer/frame_kernels.h"
#include "player/sequencer/channel_state.h"

namespace qor {

// Adds frameCount frames (left, right floats) of the 64 voices in pool to destination.
void MixVoices(Voice* pool, float* destination, uint32_t frameCount);

// The same with a chosen implementation of the per-frame loops (for comparing them).
void MixVoicesWith(const FrameKernels& kernels, Voice* pool, float* destination,
                   uint32_t frameCount);

}  // namespace qor
