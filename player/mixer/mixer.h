// Adds every sounding voice, resampled with linear interpolation, into stereo float frames.
#pragma once

#include <cstdint>

#include "player/mixer/frame_kernels.h"
#include "player/mixer/voice.h"

namespace qor {

// Adds frameCount frames (left, right floats) of the 64 voices in pool to destination.
void MixVoices(Voice* pool, float* destination, uint32_t frameCount);

// The same with a chosen implementation of the per-frame loops (for comparing them).
void MixVoicesWith(const FrameKernels& kernels, Voice* pool, float* destination,
                   uint32_t frameCount);

// Mixes the pool as MixVoices does, except for a voice outside driven whose ramp to weight 0
// has ended (a voice the sequencer left behind by a slot swap). Mixing it would add exactly
// nothing, and nothing reads it again until the next swap into its slot overwrites it
// whole, so it is left as it stands: it neither moves on nor ends. A voice whose slot has a
// tail under way is mixed, since its end would replace that tail. A driven voice moves on at
// any weight.
void MixDrivenVoices(Voice* pool, const VoiceSet& driven, float* destination, uint32_t frameCount);
void MixDrivenVoicesWith(const FrameKernels& kernels, Voice* pool, const VoiceSet& driven,
                         float* destination, uint32_t frameCount);

}  // namespace qor
