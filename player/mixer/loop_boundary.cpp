#include "player/mixer/loop_boundary.h"

#include "player/mixer/voice_position.h"
#include "player/mixer/voice_tail.h"

namespace qor {

namespace {

constexpr uint64_t Epsilon = 1;  // the last unit of a position's fraction

int32_t SignedFrame(uint64_t position) {
    return static_cast<int32_t>(static_cast<uint32_t>(position >> 32));
}

void WrapForward(Voice& voice, const Sample& sample) {
    voice.position =
        WrappedFrame(voice.position, sample.loopStart, sample.loopLength, LoopEndOf(sample));
}

// Reflects the position at the loop end and at the loop start, in turn, until it lies
// inside the loop; each reflection also reverses the direction. A reflection at the end
// followed by one at the start moves the position by exactly twice the loop length, so a
// position far outside the loop first skips the pairs of reflections that cannot land
// inside: the result is the same as reflecting pair by pair.
void MirrorPingPong(Voice& voice, const Sample& sample) {
    const uint64_t loopStart = uint64_t{sample.loopStart} << 32;
    const uint64_t loopEnd = uint64_t{LoopEndOf(sample)} << 32;
    const uint64_t pairShift = uint64_t{sample.loopLength} << 33;
    const int32_t startFrame = static_cast<int32_t>(sample.loopStart);
    const int32_t endFrame = static_cast<int32_t>(LoopEndOf(sample));
    uint64_t position = PositionOf(voice);
    bool backwards = voice.backwards != 0;
    const int64_t overshoot =
        static_cast<int64_t>(backwards ? loopStart - position : position - loopEnd);
    if (overshoot > 0 && static_cast<uint64_t>(overshoot) >= 2 * pairShift) {
        const uint64_t pairs = static_cast<uint64_t>(overshoot) / pairShift;
        const uint64_t skipped = (pairs - 1) * pairShift;
        position = backwards ? position + skipped : position - skipped;
    }
    for (;;) {
        if (!backwards) {
            position = 2 * loopEnd - position - Epsilon;
            backwards = true;
            if (SignedFrame(position) >= startFrame) break;
        } else {
            position = 2 * loopStart - position - Epsilon;
            backwards = false;
            if (SignedFrame(position) < endFrame) break;
        }
    }
    SetPosition(voice, position);
    voice.backwards = backwards ? 1 : 0;
}

bool EndSample(Voice& voice, const Sample& sample) {
    const bool tail = StartTail(voice, sample);
    voice.sample = nullptr;
    voice.position = 0;
    voice.positionFraction = 0;
    return tail;
}

}  // namespace

uint64_t FramesToBoundary(const Voice& voice, uint32_t wanted) {
    const Sample& sample = *voice.sample;
    if (sample.data == nullptr) return 0;  // nothing to read: it ends at once
    const uint64_t position = PositionOf(voice);
    uint64_t distance = 0;
    if (voice.backwards == 0) {
        // A position beyond the loop end runs to the sample's length instead. The mirror at
        // a loop start of 0 leaves one (at -epsilon, whose integer part exceeds every end),
        // and the voice then plays on past the loop end; when a call ends with its integer
        // part exactly at the loop end, the next call goes on in the same way, so the output
        // does not depend on where calls begin.
        const uint64_t loopEnd = uint64_t{LoopEndOf(sample)} << 32;
        const uint64_t end = position > loopEnd ? uint64_t{sample.length} << 32 : loopEnd;
        distance = end - position;
    } else {
        distance = position - (uint64_t{sample.loopStart} << 32);
    }
    // A voice past its boundary is handled at once: mixing it on would read outside the
    // loop, and possibly outside the sample data.
    if (static_cast<int64_t>(distance) <= 0) return 0;
    return StepsToCover(distance, StepOf(voice), wanted);
}

bool HandleBoundary(Voice& voice) {
    const Sample& sample = *voice.sample;
    // A loop of length 0 never lets the position back inside; the loader turns such loops
    // into samples without a loop, and a record that still has one ends here.
    if (sample.loopLength != 0 && (sample.loopMode & LoopForward) != 0) {
        WrapForward(voice, sample);
        return false;
    }
    if (sample.loopLength != 0 && (sample.loopMode & LoopPingPong) != 0) {
        MirrorPingPong(voice, sample);
        return false;
    }
    return EndSample(voice, sample);
}

}  // namespace qor
