// Hand-built samples and voices for the mixer's tests.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "player/mixer/voice.h"
#include "player/module/module.h"

namespace qor {

// A sample record with its own data: the frames, then the guard frame at the loop end and
// zeros, as the loader lays them out.
struct OwnedSample {
    std::vector<int16_t> data;
    Sample sample{};
};

inline OwnedSample MakeSample(const std::vector<int16_t>& frames, uint8_t loopMode = LoopNone,
                              uint32_t loopStart = 0, uint32_t loopLength = 0) {
    OwnedSample owned;
    owned.data.assign(frames.size() + SampleGuardFrames, 0);
    std::copy(frames.begin(), frames.end(), owned.data.begin());
    Sample& sample = owned.sample;
    sample.length = static_cast<uint32_t>(frames.size());
    sample.loopMode = loopMode;
    sample.loopStart = loopMode == LoopNone ? 0 : loopStart;
    sample.loopLength = loopMode == LoopNone ? sample.length : loopLength;
    const uint32_t loopEnd = sample.loopStart + sample.loopLength;
    if (loopMode == LoopForward) owned.data[loopEnd] = frames[loopStart];
    if (loopMode == LoopPingPong) owned.data[loopEnd] = frames[loopEnd - 1];
    sample.data = owned.data.empty() ? nullptr : owned.data.data();
    return owned;
}

constexpr uint64_t Frames(uint64_t whole) {
    return whole << 32;
}
constexpr uint64_t Epsilon = 1;
constexpr uint64_t OneStep = Frames(1);  // 44,100 Hz

// A sounding voice at steady weights (no ramp under way).
inline Voice SteadyVoice(const Sample& sample, uint64_t position, uint64_t step, int32_t left,
                         int32_t right) {
    Voice voice{};
    voice.sample = &sample;
    voice.position = static_cast<uint32_t>(position >> 32);
    voice.positionFraction = static_cast<uint32_t>(position);
    voice.stepInteger = static_cast<uint32_t>(step >> 32);
    voice.stepFraction = static_cast<uint32_t>(step);
    voice.leftTarget = left;
    voice.rightTarget = right;
    voice.currentLeft = left;
    voice.currentRight = right;
    return voice;
}

// A voice just triggered: weights 0, targets given, so the mixer ramps it in.
inline Voice TriggeredVoice(const Sample& sample, uint64_t step, int32_t left, int32_t right) {
    Voice voice = SteadyVoice(sample, 0, step, left, right);
    voice.currentLeft = 0;
    voice.currentRight = 0;
    return voice;
}

inline uint64_t PositionOf(const Voice& voice) {
    return uint64_t{voice.position} << 32 | voice.positionFraction;
}

// The pool of 64 voices, all idle except those placed.
struct VoicePool {
    std::array<Voice, VoiceCount> voices{};

    VoicePool() {
        for (int i = 0; i < VoiceCount; ++i) {
            voices[i].slot = i;
            voices[i].stepInteger = 1;
        }
    }
    Voice& Place(int slot, const Voice& voice) {
        voices[slot] = voice;
        voices[slot].slot = slot;
        return voices[slot];
    }
};

// Weights are in units of 1/16384 of volume x panning / 255: 255 x Unit is a gain of 1.
constexpr int32_t Unit = 16384;

// The gain of a weight, as single precision, widened.
inline double Gain(int32_t weight) {
    return static_cast<double>(static_cast<float>(weight) * (1.0f / 4177920.0f));
}

// What one float of the destination becomes when a product is added to it.
inline float Added(float before, double product) {
    return static_cast<float>(static_cast<double>(before) + product);
}

}  // namespace qor
