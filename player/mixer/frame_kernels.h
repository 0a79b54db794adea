// The per-frame loops of the mixer: one voice's frames of one chunk, added into the stereo
// float frames. Positions are 32.32 fixed point; a chunk's read positions are
// base + k * delta (modulo 2^64) for frame k, and the lowest bit of a position takes no
// part in the read.
#pragma once

#include <cstdint>

namespace qor {

// Steady gains: every frame adds v * gain (a double product) to each side.
struct SteadyRun {
    const int16_t* data;
    uint32_t readable;  // frames of data that may be read: the sample's length + its guard frames
    uint64_t base;
    uint64_t delta;
    float leftGain;
    float rightGain;
};

// Ramping gains: frame k uses the gains after k steps; each step is a double addition.
struct RampRun {
    const int16_t* data;
    uint32_t readable;
    uint64_t base;
    uint64_t delta;
    double leftGain;  // in: gains of frame 0; out: gains after the last frame
    double rightGain;
    double leftStep;
    double rightStep;
    // Every addition is exact, so the gains after k steps are exactly gain + k * step and
    // may be computed for many frames at once (see RampStepsAreExact).
    bool exactSteps;
};

// One implementation of the loops, for one instruction set.
struct FrameKernels {
    const char* name;
    void (*mixSteady)(const SteadyRun& run, float* destination, uint32_t frames);
    void (*mixRamp)(RampRun& run, float* destination, uint32_t frames);
};

// The environment variable that names the implementation the player uses ("portable",
// "avx2", "avx512"), so that each one can be measured and checked on one machine.
constexpr const char* FrameKernelsVariable = "QOR_FRAME_KERNELS";

// The implementation the player uses, chosen once: the one QOR_FRAME_KERNELS names when this
// processor runs it, otherwise the widest this processor runs.
const FrameKernels& SelectedKernels();

// Every implementation this processor runs, the portable one first, the widest last; count
// receives their number.
const FrameKernels* const* SupportedKernels(int& count);

// The supported implementation of that name, or the widest supported one when name is null
// or names none of them.
const FrameKernels& SupportedKernelsNamed(const char* name);

}  // namespace qor
