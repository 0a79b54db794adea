// A slow reference of the mixer for the tests to compare the mixer with: one frame at a
// time, every rule written out as the mixing algorithm states it, no shortcuts.
#pragma once

#include <cmath>
#include <cstdint>

#include "player/mixer/voice.h"
#include "player/module/module.h"

namespace qor::reference {

// What the reference met on its way that the algorithm leaves to the implementation.
struct Notes {
    // Chunks that began past their boundary (a negative distance): handled at once, as if
    // standing on it, so that nothing is read beyond the loop.
    uint64_t pastBoundary = 0;
    // Boundaries 2^24 frames or more away, considered all the same.
    uint64_t farBoundary = 0;
    // Chunks that ended a few epsilon short of their boundary (lost lowest bits), and were
    // handled as ending on it.
    uint64_t shortOfBoundary = 0;
    // Reads at an index outside the sample's data and guard frames (these read 0).
    uint64_t outsideReads = 0;
    // Reads of the frame before the data, for which frame 0 is read.
    uint64_t beforeData = 0;
};

// Weight to gain, and weight difference to gain per ramp frame: a weight of 255 x 16384 is a
// gain of 1, and a ramp lasts 128 frames.
constexpr float OneOver4177920 = 0x1.010102p-22f;
constexpr float OneOver534773760 = 0x1.010102p-29f;
constexpr int32_t TailFrames = 128;
constexpr uint64_t Unit = uint64_t{1} << 32;  // one frame in 32.32
constexpr uint64_t Epsilon = 1;               // 2^-32 frame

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

// s[index]; the frame before the data (index -1) reads frame 0 in its place.
inline int32_t SampleValue(const Sample& sample, uint32_t index, Notes& notes) {
    if (index == UINT32_MAX) {
        ++notes.beforeData;
        index = 0;
    }
    if (sample.data == nullptr || index >= sample.length + SampleGuardFrames) {
        ++notes.outsideReads;
        return 0;
    }
    return sample.data[index];
}

// v = s[i] + (s[i+1] - s[i]) * (f >> 1) * 2^-31, exact in double precision.
inline double Interpolate(const Sample& sample, uint64_t position, Notes& notes) {
    const uint32_t i = static_cast<uint32_t>(position >> 32);
    const uint32_t f = static_cast<uint32_t>(position);
    const int32_t here = SampleValue(sample, i, notes);
    const int32_t next = SampleValue(sample, i + 1, notes);
    return static_cast<double>(here) +
           static_cast<double>(next - here) * static_cast<double>(f >> 1) * 0x1p-31;
}

// The frames after which the position has reached or passed the boundary.
inline uint64_t FramesToBoundary(const Voice& voice, Notes& notes) {
    const Sample& sample = *voice.sample;
    const uint64_t p = PositionOf(voice);
    const uint32_t loopStart = sample.loopStart;
    const uint32_t loopEnd = sample.loopStart + sample.loopLength;
    int64_t distance = 0;
    if (voice.backwards == 0) {
        // Past the loop end (an integer part beyond it, or at it with a fraction) the
        // sample's length takes the loop end's place.
        const uint64_t end =
            p > (uint64_t{loopEnd} << 32) ? uint64_t{sample.length} << 32 : uint64_t{loopEnd} << 32;
        distance = static_cast<int64_t>(end - p);
    } else {
        distance = static_cast<int64_t>(p - (uint64_t{loopStart} << 32));
    }
    if (distance < 0) {
        ++notes.pastBoundary;
        distance = 0;
    }
    // A boundary 2^24 frames or more away is considered all the same: a step of more than
    // 2^24 / 884 frames reaches it within a call, and mixing on would read past it.
    if (distance >= (int64_t{1} << 56)) ++notes.farBoundary;
    const unsigned __int128 step = StepOf(voice);
    return static_cast<uint64_t>((static_cast<unsigned __int128>(distance) + step - 1) / step);
}

// Step 5: continues the ramp under way or plans a new one; returns the ramp frames.
inline int32_t PlanRamp(Voice& voice) {
    if (voice.rampFramesLeft != 0 && voice.leftTarget == voice.rampLeftTarget &&
        voice.rightTarget == voice.rampRightTarget)
        return voice.rampFramesLeft;
    voice.rampLeftTarget = voice.leftTarget;
    voice.rampRightTarget = voice.rightTarget;
    int32_t frames = 0;
    voice.rampLeftStep = 0.0f;
    voice.rampRightStep = 0.0f;
    if (voice.leftTarget != voice.currentLeft) {
        voice.rampLeftStep =
            static_cast<float>(voice.leftTarget - voice.currentLeft) * OneOver534773760;
        frames = 128;
    }
    if (voice.rightTarget != voice.currentRight) {
        voice.rampRightStep =
            static_cast<float>(voice.rightTarget - voice.currentRight) * OneOver534773760;
        frames = 128;
    }
    voice.rampFramesLeft = frames;
    return frames;
}

inline void AddToFloat(float& destination, double product) {
    destination = static_cast<float>(static_cast<double>(destination) + product);
}

// Step 9, LoopForward: loopLength is subtracted once, then again while position >= E. The
// repetitions are counted at once (a wrap below 0 can leave up to 2^32 of them).
inline void WrapForward(Voice& voice, const Sample& sample) {
    const uint32_t loopEnd = sample.loopStart + sample.loopLength;
    voice.position -= sample.loopLength;
    if (voice.position >= loopEnd)
        voice.position -= ((voice.position - loopEnd) / sample.loopLength + 1) * sample.loopLength;
}

// Step 9, LoopPingPong: the two mirrors in turn until the position lies inside the loop.
inline void MirrorPingPong(Voice& voice, const Sample& sample) {
    const int64_t loopStart = sample.loopStart;
    const int64_t loopEnd = int64_t{sample.loopStart} + sample.loopLength;
    const uint64_t start = static_cast<uint64_t>(loopStart) << 32;
    const uint64_t end = static_cast<uint64_t>(loopEnd) << 32;
    uint64_t p = PositionOf(voice);
    for (;;) {
        if (voice.backwards == 0) {
            p = 2 * end - p - Epsilon;
            voice.backwards = 1;
            if (static_cast<int32_t>(p >> 32) >= loopStart) break;
        } else {
            p = 2 * start - p - Epsilon;
            voice.backwards = 0;
            if (static_cast<int32_t>(p >> 32) < loopEnd) break;
        }
    }
    SetPosition(voice, p);
}

// What a boundary did to the voice.
enum class Boundary { Looped, Ended, EndedWithTail };

inline Boundary HandleBoundary(Voice& voice, Notes& notes) {
    const Sample& sample = *voice.sample;
    // Positions below 0 are negative here: a backward chunk can end below 0.
    const int64_t p = static_cast<int64_t>(PositionOf(voice));
    const int64_t loopStart = int64_t{sample.loopStart} << 32;
    const int64_t loopEnd = (int64_t{sample.loopStart} + sample.loopLength) << 32;
    if (voice.backwards == 0 ? p < loopEnd : p > loopStart) ++notes.shortOfBoundary;
    // A loop of length 0 would subtract or mirror forever; the loader never makes one.
    if (sample.loopLength != 0 && (sample.loopMode & LoopForward) != 0) {
        WrapForward(voice, sample);
        return Boundary::Looped;
    }
    if (sample.loopLength != 0 && (sample.loopMode & LoopPingPong) != 0) {
        MirrorPingPong(voice, sample);
        return Boundary::Looped;
    }
    // The sample has ended: a sample with frames leaves a tail of its last frame at the gains
    // in force, those of the ramp while one is under way; one without frames leaves the tail
    // under way on the slot as it was.
    Boundary ended = Boundary::Ended;
    if (sample.length != 0 && sample.data != nullptr) {
        ended = Boundary::EndedWithTail;
        const bool ramping = voice.rampFramesLeft != 0;
        voice.tailValue = sample.data[sample.length - 1];
        voice.tailLeft =
            static_cast<float>(ramping ? voice.currentLeft : voice.leftTarget) * OneOver4177920;
        voice.tailRight =
            static_cast<float>(ramping ? voice.currentRight : voice.rightTarget) * OneOver4177920;
        voice.tailFramesLeft = TailFrames;
    }
    voice.sample = nullptr;
    voice.position = 0;
    voice.positionFraction = 0;
    return ended;
}

// The tail under way over frames frames of destination: tail frame k (0..127) adds
// v x (gain x (127 - k) x 2^-7) to each side.
inline void MixTail(Voice& voice, float* destination, uint32_t frames) {
    for (uint32_t i = 0; i < frames && voice.tailFramesLeft != 0; ++i) {
        const int32_t k = TailFrames - voice.tailFramesLeft;
        const double v = voice.tailValue;
        AddToFloat(destination[2 * i],
                   v * (static_cast<double>(voice.tailLeft) * (127 - k) * 0x1p-7));
        AddToFloat(destination[2 * i + 1],
                   v * (static_cast<double>(voice.tailRight) * (127 - k) * 0x1p-7));
        --voice.tailFramesLeft;
    }
}

inline void MixVoice(Voice& voice, float* destination, uint32_t frameCount, Notes& notes) {
    uint32_t mixed = 0;
    while (voice.sample != nullptr) {
        const uint32_t wanted = frameCount - mixed;
        uint32_t frames = wanted;
        bool atBoundary = false;
        const uint64_t count = FramesToBoundary(voice, notes);
        if (count <= wanted) {
            frames = static_cast<uint32_t>(count);
            atBoundary = true;
        }
        const uint32_t planned = frames;
        const int32_t rampFrames = PlanRamp(voice);
        if (rampFrames > 0 && frames > static_cast<uint32_t>(rampFrames))
            frames = static_cast<uint32_t>(rampFrames);
        const bool ramping = rampFrames != 0;
        const float steadyLeft = static_cast<float>(voice.leftTarget) * OneOver4177920;
        const float steadyRight = static_cast<float>(voice.rightTarget) * OneOver4177920;
        double rampLeft = static_cast<float>(voice.currentLeft) * OneOver4177920;
        double rampRight = static_cast<float>(voice.currentRight) * OneOver4177920;
        const uint64_t step = StepOf(voice);
        uint64_t p = PositionOf(voice);
        float* frame = destination + 2 * static_cast<uint64_t>(mixed);
        for (uint32_t k = 0; k < frames; ++k, frame += 2) {
            const double v = Interpolate(*voice.sample, p, notes);
            if (ramping) {
                AddToFloat(frame[0], v * rampLeft);
                AddToFloat(frame[1], v * rampRight);
                rampLeft += voice.rampLeftStep;
                rampRight += voice.rampRightStep;
            } else {
                AddToFloat(frame[0], v * static_cast<double>(steadyLeft));
                AddToFloat(frame[1], v * static_cast<double>(steadyRight));
            }
            p &= ~Epsilon;
            p = voice.backwards != 0 ? p - step : p + step;
        }
        mixed += frames;
        SetPosition(voice, p);
        if (ramping && frames > 0) {
            voice.currentLeft = static_cast<int32_t>(
                std::nearbyint(rampLeft / static_cast<double>(OneOver4177920)));
            voice.currentRight = static_cast<int32_t>(
                std::nearbyint(rampRight / static_cast<double>(OneOver4177920)));
            voice.rampFramesLeft -= static_cast<int32_t>(frames);
            if (voice.rampFramesLeft == 0) {
                voice.rampLeftStep = 0.0f;
                voice.rampRightStep = 0.0f;
                voice.currentLeft = voice.leftTarget;
                voice.currentRight = voice.rightTarget;
                if (frames < planned && mixed < frameCount) continue;
            }
        }
        if (!atBoundary) return;
        // A new tail is mixed at once over the frames left; the tail under way before it was
        // mixed over the call's first frames already.
        const Boundary boundary = HandleBoundary(voice, notes);
        if (boundary == Boundary::EndedWithTail)
            MixTail(voice, destination + 2 * static_cast<uint64_t>(mixed), frameCount - mixed);
        if (boundary != Boundary::Looped) return;
        if (mixed == frameCount) return;
    }
}

// MixVoices: every slot of the pool in order 0..63, its tail under way first, then its voice.
inline void MixVoices(Voice* pool, float* destination, uint32_t frameCount, Notes& notes) {
    for (int slot = 0; slot < VoiceCount; ++slot) {
        MixTail(pool[slot], destination, frameCount);
        if (pool[slot].sample != nullptr) MixVoice(pool[slot], destination, frameCount, notes);
    }
}

// Rounds to the nearest integer, halves to the even neighbour, and saturates to 16 bits,
// without the library's rounding: the value's distance from the integer below decides.
inline int16_t ConvertSample(float value) {
    const double x = value;
    if (x >= 32767.0) return 32767;
    if (x <= -32768.0) return -32768;
    const double below = std::floor(x);
    const double above = below + 1;
    const double fromBelow = x - below;
    double nearest = below;
    if (fromBelow > 0.5) nearest = above;
    if (fromBelow == 0.5 && std::fmod(below, 2.0) != 0) nearest = above;
    return static_cast<int16_t>(nearest);
}

}  // namespace qor::reference
