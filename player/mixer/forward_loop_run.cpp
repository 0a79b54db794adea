#include "player/mixer/forward_loop_run.h"

#include "player/mixer/loop_boundary.h"
#include "player/mixer/voice_position.h"
#include "player/mixer/voice_ramp.h"

namespace qor {

namespace {

// Everything about the loop and the step that stays the same from chunk to chunk.
struct ForwardLoop {
    uint32_t loopStart;
    uint32_t loopLength;
    uint32_t loopEnd;
    uint64_t end;  // the loop end as a position
    uint64_t step;
    uint64_t stride;  // the step with its lowest bit cleared
    uint64_t lowBit;
};

ForwardLoop LoopOf(const Voice& voice) {
    const Sample& sample = *voice.sample;
    const uint64_t step = StepOf(voice);
    return {sample.loopStart,
            sample.loopLength,
            LoopEndOf(sample),
            uint64_t{LoopEndOf(sample)} << 32,
            step,
            step & ~uint64_t{1},
            step & 1};
}

// The frames of the chunk from a position distance short of the loop end, as
// FramesToBoundary counts them: the smallest count of steps that covers the distance, or
// wanted + 1 when wanted steps do not. guess is a count near it (0 for none): a chunk
// after a wrap is as long as the one before it or a frame longer or shorter, and a
// product or two with the step tells which, in place of a division.
inline uint64_t ChunkFrames(uint64_t distance, uint64_t step, uint32_t wanted, uint64_t guess) {
    using Wide = unsigned __int128;
    if (guess != 0 && guess <= wanted) {
        const Wide covered = Wide{guess} * step;
        if (covered >= distance) {
            if (covered - step < distance) return guess;
            if (covered - 2 * Wide{step} < distance) return guess - 1;
        } else if (covered + step >= distance) {
            return guess + 1;  // wanted + 1 when the guess was wanted: beyond reach
        }
    }
    return StepsToCover(distance, step, wanted);
}

// The position after a chunk of frames frames from position: the lowest bit is cleared
// before every step, so each step but the last advances by the stride.
uint64_t PositionAfter(const ForwardLoop& loop, uint64_t position, uint64_t frames) {
    return (position & ~uint64_t{1}) + frames * loop.stride + loop.lowBit;
}

// The wrap at the loop end, on the integer part as HandleBoundary makes it.
uint64_t Wrapped(const ForwardLoop& loop, uint64_t position) {
    const uint32_t frame = WrappedFrame(static_cast<uint32_t>(position >> 32), loop.loopStart,
                                        loop.loopLength, loop.loopEnd);
    return uint64_t{frame} << 32 | static_cast<uint32_t>(position);
}

// Calls chunk(position, frames, done) for each chunk of the call in turn (done: the frames
// of the call before it) and leaves the voice where the last one ends.
template <typename Chunk>
void RunForwardLoop(Voice& voice, uint32_t frames, Chunk chunk) {
    if (frames == 0) return;
    const ForwardLoop loop = LoopOf(voice);
    uint64_t position = PositionOf(voice);
    uint32_t done = 0;
    uint64_t guess = 0;
    for (;;) {
        const uint32_t remaining = frames - done;
        const uint64_t count = ChunkFrames(loop.end - position, loop.step, remaining, guess);
        if (count > remaining) {
            chunk(position, remaining, done);
            position = PositionAfter(loop, position, remaining);
            break;
        }
        const uint32_t length = static_cast<uint32_t>(count);
        chunk(position, length, done);
        position = Wrapped(loop, PositionAfter(loop, position, length));
        done += length;
        guess = count;
        if (done == frames) break;
    }
    SetPosition(voice, position);
}

}  // namespace

void MixSteadyForwardLoop(Voice& voice, const FrameKernels& kernels, float* destination,
                          uint32_t frames) {
    const int16_t* data = voice.sample->data;
    const uint32_t readable = voice.sample->length + SampleGuardFrames;
    const float leftGain = static_cast<float>(voice.leftTarget) * WeightScale;
    const float rightGain = static_cast<float>(voice.rightTarget) * WeightScale;
    const uint64_t stride = StepOf(voice) & ~uint64_t{1};
    RunForwardLoop(voice, frames, [&](uint64_t position, uint32_t length, uint32_t done) {
        kernels.mixSteady({data, readable, position & ~uint64_t{1}, stride, leftGain, rightGain},
                          destination + 2 * static_cast<size_t>(done), length);
    });
}

// From an even position at an even step no advance loses a bit: every chunk ends on or past
// the loop end, exactly where the step takes it, and its wrap takes off whole loop lengths.
// So the position after frames frames is the one frames steps on, brought back into the loop
// once it has reached the loop end. Otherwise (or when those steps pass 2^64) the chunks are
// walked one by one.
void AdvanceSilentForwardLoop(Voice& voice, uint32_t frames) {
    const ForwardLoop loop = LoopOf(voice);
    const uint64_t position = PositionOf(voice);
    const unsigned __int128 reached = position + static_cast<unsigned __int128>(frames) * loop.step;
    if (((position | loop.step) & 1) != 0 || reached > UINT64_MAX) {
        RunForwardLoop(voice, frames, [](uint64_t, uint32_t, uint32_t) {});
        return;
    }
    const uint64_t ahead = static_cast<uint64_t>(reached);
    if (ahead < loop.end) {
        SetPosition(voice, ahead);
        return;
    }
    const uint64_t start = uint64_t{loop.loopStart} << 32;
    const uint64_t inLoop = ((ahead - start) >> 32) % loop.loopLength;
    SetPosition(voice, start + (inLoop << 32) + static_cast<uint32_t>(ahead));
}

}  // namespace qor
