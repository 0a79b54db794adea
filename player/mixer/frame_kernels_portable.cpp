// The per-frame loops in plain C++: two frames per pass without a ramp, one with.
#include "player/mixer/frame_kernels_portable.h"

#include "player/mixer/frame_interpolation.h"

namespace qor {

namespace {

// Positions are unsigned and wrap modulo 2^64, so a backward step works as plain addition: a delta
// of 2^64 - 2^32 moves one frame back.
void MixSteadyPortable(const SteadyRun& run, float* destination, uint32_t frames) {
    const double leftGain = run.leftGain;
    const double rightGain = run.rightGain;
    uint64_t position = run.base;
    uint32_t k = 0;
    // With 5 frames, the pairs start at k = 0 and 2, and frame 4 is left for the single step
    // below.
    for (; k + 2 <= frames; k += 2) {
        const double first = InterpolatedValue(run.data, position);
        const double second = InterpolatedValue(run.data, position + run.delta);
        position += 2 * run.delta;
        AddFrame(destination + 2 * k, first * leftGain, first * rightGain);
        AddFrame(destination + 2 * k + 2, second * leftGain, second * rightGain);
    }
    if (k < frames) {
        const double value = InterpolatedValue(run.data, position);
        AddFrame(destination + 2 * k, value * leftGain, value * rightGain);
    }
}

// Only the gains are written back to run; base stays as it was. With 0 frames nothing changes.
void MixRampPortable(RampRun& run, float* destination, uint32_t frames) {
    uint64_t position = run.base;
    for (uint32_t k = 0; k < frames; ++k) {
        const double value = InterpolatedValue(run.data, position);
        AddFrame(destination + 2 * k, value * run.leftGain, value * run.rightGain);
        // Stepping after the frame is added gives frame 0 the incoming gain: from 0.5 with step
        // 0.25, two frames use 0.5 and 0.75 and leave 1.0.
        run.leftGain += run.leftStep;
        run.rightGain += run.rightStep;
        position += run.delta;
    }
}

}  // namespace

const FrameKernels& PortableKernels() {
    // Static storage keeps the returned reference valid after the call.
    static constexpr FrameKernels kernels{"portable", MixSteadyPortable, MixRampPortable};
    return kernels;
}

}  // namespace qor
