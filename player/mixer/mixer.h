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

// Mixes the sequencer's voice pool as MixVoices does, except for a voice that no channel
// drives any more and whose ramp to weight 0 has ended (a voice left behind by a slot
// swap). Mixing it would add exactly nothing, and nothing reads it again until the next
// swap into its slot overwrites it whole, so it is left as it stands: it neither moves on
// nor ends. A voice that a channel still drives moves on at any weight.
void MixSequencerVoices(SequencerState& state, float* destination, uint32_t frameCount);
void MixSequencerVoicesWith(const FrameKernels& kernels, SequencerState& state, float* destination,
                            uint32_t frameCount);

}  // namespace qor
