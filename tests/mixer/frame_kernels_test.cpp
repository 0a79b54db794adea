// Every implementation of the per-frame loops that this processor runs gives the portable
// loops' output bit for bit, on many random voices and calls.
#include "player/mixer/frame_kernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "player/mixer/mixer.h"
#include "tests/mixer/mixer_voices.h"

namespace qor {
namespace {

struct RandomScene {
    std::vector<OwnedSample> samples;
    VoicePool pool;
};

OwnedSample RandomSample(std::mt19937& random) {
    const uint32_t length = std::uniform_int_distribution<uint32_t>(1, 3000)(random);
    std::vector<int16_t> frames(length);
    std::uniform_int_distribution<int> value(-32768, 32767);
    for (int16_t& frame : frames) frame = static_cast<int16_t>(value(random));
    const uint8_t modes[] = {LoopNone, LoopForward, LoopPingPong};
    const uint8_t mode = modes[random() % 3];
    const uint32_t start = mode == LoopNone ? 0 : static_cast<uint32_t>(random() % length);
    const uint32_t loopLength =
        mode == LoopNone ? length : 1 + static_cast<uint32_t>(random() % (length - start));
    return MakeSample(frames, mode, start, loopLength);
}

Voice RandomVoice(std::mt19937& random, const OwnedSample& owned) {
    const Sample& sample = owned.sample;
    const uint32_t loopEnd = sample.loopStart + sample.loopLength;
    // Steps from the 100 Hz floor to a few frames per frame, some with odd fractions.
    const uint64_t step = std::uniform_int_distribution<uint64_t>(9739154, Frames(6))(random);
    const uint64_t position =
        std::uniform_int_distribution<uint64_t>(0, Frames(loopEnd) - 1)(random);
    Voice voice = SteadyVoice(sample, position, step, static_cast<int32_t>(random() % 129),
                              static_cast<int32_t>(random() % 129));
    if (sample.loopMode == LoopPingPong && position >= Frames(sample.loopStart))
        voice.backwards = static_cast<int32_t>(random() % 2);
    if (random() % 2 == 0) {  // a ramp from other weights
        voice.currentLeft = static_cast<int32_t>(random() % 129);
        voice.currentRight = static_cast<int32_t>(random() % 129);
    }
    return voice;
}

// The pool with each sample pointer replaced by the sample's place in the scene, so that
// the pools of two scenes compare bit for bit.
std::vector<Voice> Comparable(const RandomScene& scene) {
    std::vector<Voice> voices(scene.pool.voices.begin(), scene.pool.voices.end());
    for (Voice& voice : voices) {
        if (voice.sample == nullptr) continue;
        for (size_t i = 0; i < scene.samples.size(); ++i)
            if (voice.sample == &scene.samples[i].sample)
                voice.sample = reinterpret_cast<const Sample*>(i + 1);
    }
    return voices;
}

RandomScene MakeScene(uint32_t seed) {
    std::mt19937 random(seed);
    RandomScene scene;
    scene.samples.reserve(VoiceCount);
    for (int slot = 0; slot < VoiceCount; ++slot) {
        if (random() % 4 == 0) continue;
        scene.samples.push_back(RandomSample(random));
        scene.pool.Place(slot, RandomVoice(random, scene.samples.back()));
    }
    return scene;
}

TEST(FrameKernels, EveryImplementationMixesExactlyAsThePortableOne) {
    int count = 0;
    const FrameKernels* const* kernels = SupportedKernels(count);
    ASSERT_GE(count, 1);
    EXPECT_EQ(kernels[0], &PortableKernels());
    for (int which = 1; which < count; ++which) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            RandomScene reference = MakeScene(seed);
            RandomScene tested = MakeScene(seed);
            std::vector<float> expected(2 * 884, 0.0f), actual(2 * 884, 0.0f);
            std::mt19937 lengths(seed);
            for (int call = 0; call < 30; ++call) {
                const uint32_t frames = lengths() % 885;
                MixVoicesWith(PortableKernels(), reference.pool.voices.data(), expected.data(),
                              frames);
                MixVoicesWith(*kernels[which], tested.pool.voices.data(), actual.data(), frames);
            }
            ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * 4), 0)
                << kernels[which]->name << " seed " << seed;
            ASSERT_EQ(std::memcmp(Comparable(reference).data(), Comparable(tested).data(),
                                  sizeof(Voice) * VoiceCount),
                      0)
                << kernels[which]->name << " seed " << seed;
        }
    }
}

TEST(FrameKernels, TheSelectedImplementationIsTheWidestSupported) {
    int count = 0;
    const FrameKernels* const* kernels = SupportedKernels(count);
    EXPECT_EQ(&SelectedKernels(), kernels[count - 1]);
}

}  // namespace
}  // namespace qor
