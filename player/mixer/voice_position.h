// A voice's position and step as unsigned 32.32 fixed-point numbers.
#pragma once

#include <cstdint>

#include "player/mixer/voice.h"

namespace qor {

inline uint64_t PositionOf(const Voice& voice) {
    return uint64_t{voice.position} << 32 | voice.positionFraction;
}

inline void SetPosition(Voice& voice, uint64_t position) {
    voice.position = static_cast<uint32_t>(position >> 32);
    voice.positionFraction = static_cast<uint32_t>(position);
}

inline uint64_t StepOf(const Voice& voice) {
    return uint64_t{voice.stepInteger} << 32 | voice.stepFraction;
}

// The loop end E of a sample: loopStart + loopLength (its length when it has no loop).
inline uint32_t LoopEndOf(const Sample& sample) {
    return sample.loopStart + sample.loopLength;
}

}  // namespace qor
