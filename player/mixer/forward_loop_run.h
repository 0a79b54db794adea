// A voice at steady weights on a forward loop, mixed (or only moved on, when it is silent)
// through the rest of a call in one pass: the chunks from loop end to loop end that the
// voice's general chunk loop makes, each with the same frames and positions, with the
// voice's position, step and gains held in registers from chunk to chunk.
#pragma once

#include <cstdint>

#include "player/mixer/frame_kernels.h"
#include "player/mixer/voice.h"
#include "player/mixer/voice_position.h"

namespace qor {

// Whether the voice plays forwards inside a forward loop of its sample (before its loop
// end), where every boundary it meets wraps and none ends the sample.
// Positions below 2^31 frames: no chunk reads a negative position.
inline bool PlaysInsideForwardLoop(const Voice& voice) {
    const Sample& sample = *voice.sample;
    return sample.data != nullptr && sample.loopLength != 0 &&
           (sample.loopMode & LoopForward) != 0 && voice.backwards == 0 &&
           LoopEndOf(sample) < uint32_t{1} << 31 && voice.position < LoopEndOf(sample);
}

// For such a voice at steady weights: mixes frames frames, wrapping at every loop end.
void MixSteadyForwardLoop(Voice& voice, const FrameKernels& kernels, float* destination,
                          uint32_t frames);

// For such a voice at weight 0 on both sides: moves it on by frames frames, wrapping at
// every loop end.
void AdvanceSilentForwardLoop(Voice& voice, uint32_t frames);

}  // namespace qor
