#include "player/mixer/chunk_frames.h"

#include <algorithm>

#include "player/mixer/voice_position.h"
#include "player/mixer/voice_ramp.h"

namespace qor {

namespace {

// A chunk's read positions. Clearing the lowest bit before every advance makes them an
// exact arithmetic sequence up to that bit: frame k reads at base + k * delta, where the
// stride is the step rounded to even (down forwards, up backwards), and after n >= 1 frames
// the position is base + n * delta + the step's lowest bit.
struct ChunkPath {
    uint64_t base;
    uint64_t delta;
    uint64_t stride;
    uint64_t lowBit;
    bool backwards;
};

ChunkPath PathOf(const Voice& voice) {
    const uint64_t step = StepOf(voice);
    const uint64_t lowBit = step & 1;
    const bool backwards = voice.backwards != 0;
    const uint64_t stride = backwards ? step + lowBit : step - lowBit;
    return {PositionOf(voice) & ~uint64_t{1}, backwards ? 0 - stride : stride, stride, lowBit,
            backwards};
}

bool IsNegative(uint64_t position) {
    return static_cast<int64_t>(position) < 0;
}

// The frames of a chunk split by where they read. Only beside a loop start of 0 can a
// position be negative (a mirror there leaves -epsilon, and a backward chunk may end a few
// epsilon below 0); such a frame reads frame 0 in place of the frame before the data.
struct ChunkSplit {
    uint32_t leading;   // frames at negative positions before the others (playing forwards)
    uint32_t inside;    // frames that read inside the data
    uint32_t trailing;  // frames at negative positions after the others (playing backwards)
};

// A run that reaches below 0: the frames before its position climbs to 0 (forwards), or
// from where it drops below 0 (backwards).
[[gnu::noinline]] ChunkSplit SplitBelowZero(const ChunkPath& path, uint32_t frames) {
    if (!path.backwards) {
        const uint64_t below = 0 - path.base;
        const uint64_t count = path.stride == 0 ? frames : (below + path.stride - 1) / path.stride;
        const uint32_t leading = static_cast<uint32_t>(std::min<uint64_t>(count, frames));
        return {leading, frames - leading, 0};
    }
    if (IsNegative(path.base)) return {0, 0, frames};
    const uint64_t before = path.base / path.stride + 1;
    const uint32_t inside = static_cast<uint32_t>(std::min<uint64_t>(before, frames));
    return {0, inside, frames - inside};
}

inline ChunkSplit SplitOf(const ChunkPath& path, uint32_t frames) {
    if (frames == 0) return {0, 0, 0};
    const uint64_t lowest = path.backwards ? path.base + (frames - 1) * path.delta : path.base;
    if (!IsNegative(lowest)) return {0, frames, 0};
    return SplitBelowZero(path, frames);
}

uint64_t EndPosition(const Voice& voice, const ChunkPath& path, uint32_t frames) {
    if (frames == 0) return PositionOf(voice);
    return path.base + frames * path.delta + path.lowBit;
}

uint32_t ReadableFrames(const Sample& sample) {
    return sample.length + SampleGuardFrames;
}

// Frame 0 read with weight 0: exactly the value of frame 0.
constexpr uint64_t FrameZero = 0;

}  // namespace

void AdvanceSilentChunk(Voice& voice, uint32_t frames) {
    SetPosition(voice, EndPosition(voice, PathOf(voice), frames));
}

void MixSteadyChunk(Voice& voice, const FrameKernels& kernels, float* destination,
                    uint32_t frames) {
    // At weight 0 on both sides every frame adds exactly nothing: a product of 0 leaves each
    // float as it is (the block starts at +0, and no sum of a float and a product is -0
    // unless both are), so only the position moves on.
    if (voice.leftTarget == 0 && voice.rightTarget == 0) {
        AdvanceSilentChunk(voice, frames);
        return;
    }
    const ChunkPath path = PathOf(voice);
    const ChunkSplit split = SplitOf(path, frames);
    const int16_t* data = voice.sample->data;
    const uint32_t readable = ReadableFrames(*voice.sample);
    const float leftGain = static_cast<float>(voice.leftTarget) * WeightScale;
    const float rightGain = static_cast<float>(voice.rightTarget) * WeightScale;
    if (split.leading != 0)
        kernels.mixSteady({data, readable, FrameZero, 0, leftGain, rightGain}, destination,
                          split.leading);
    if (split.inside != 0) {
        const uint64_t base = path.base + split.leading * path.delta;
        kernels.mixSteady({data, readable, base, path.delta, leftGain, rightGain},
                          destination + 2 * split.leading, split.inside);
    }
    if (split.trailing != 0)
        kernels.mixSteady({data, readable, FrameZero, 0, leftGain, rightGain},
                          destination + 2 * (split.leading + split.inside), split.trailing);
    SetPosition(voice, EndPosition(voice, path, frames));
}

void MixRampChunk(Voice& voice, const FrameKernels& kernels, float* destination, uint32_t frames) {
    if (frames == 0) return;
    const ChunkPath path = PathOf(voice);
    const ChunkSplit split = SplitOf(path, frames);
    RampRun run{voice.sample->data,
                ReadableFrames(*voice.sample),
                FrameZero,
                0,
                static_cast<float>(voice.currentLeft) * WeightScale,
                static_cast<float>(voice.currentRight) * WeightScale,
                voice.rampLeftStep,
                voice.rampRightStep,
                RampStepsAreExact(voice, frames)};
    if (split.leading != 0) kernels.mixRamp(run, destination, split.leading);
    if (split.inside != 0) {
        run.base = path.base + split.leading * path.delta;
        run.delta = path.delta;
        kernels.mixRamp(run, destination + 2 * split.leading, split.inside);
    }
    if (split.trailing != 0) {
        run.base = FrameZero;
        run.delta = 0;
        kernels.mixRamp(run, destination + 2 * (split.leading + split.inside), split.trailing);
    }
    SetPosition(voice, EndPosition(voice, path, frames));
    FinishRampChunk(voice, run.leftGain, run.rightGain, frames);
}

}  // namespace qor
