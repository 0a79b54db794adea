// Every implementation of the per-frame loops that this processor runs gives the portable
// loops' output bit for bit, on many random voices and calls.
#include "player/mixer/frame_kernels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "player/mixer/frame_kernels_portable.h"
#include "player/mixer/mixer.h"
#include "tests/mixer/mixer_voices.h"

namespace qor {
namespace {

// The pool's voices point into samples, so that vector must neither reallocate nor be copied in
// place of the original while the voices are in use.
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
    // Keeps the loop inside the sample and at least one frame long: with length 100 and start 90
    // the remainder is 0..9, so the loop length is 1..10 and its end at most 100.
    const uint32_t loopLength =
        mode == LoopNone ? length : 1 + static_cast<uint32_t>(random() % (length - start));
    return MakeSample(frames, mode, start, loopLength);
}

Voice RandomVoice(std::mt19937& random, const OwnedSample& owned) {
    const Sample& sample = owned.sample;
    const uint32_t loopEnd = sample.loopStart + sample.loopLength;
    // Steps from the 100 Hz floor to a few frames per frame, some with odd fractions.
    const uint64_t step = std::uniform_int_distribution<uint64_t>(9739154, Frames(6))(random);
    // The distribution includes both of its limits, so the 1 taken off keeps the voice strictly
    // before the loop end.
    const uint64_t position =
        std::uniform_int_distribution<uint64_t>(0, Frames(loopEnd) - 1)(random);
    Voice voice = SteadyVoice(sample, position, step, static_cast<int32_t>(random() % 129),
                              static_cast<int32_t>(random() % 129));
    // A ping-pong voice still ahead of its loop has not turned yet, so only one inside the loop
    // may start backwards.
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
        // Empty slots and voices that have ended stay null; places are numbered from 1 so that the
        // first sample is not mistaken for them.
        if (voice.sample == nullptr) continue;
        for (size_t i = 0; i < scene.samples.size(); ++i)
            if (voice.sample == &scene.samples[i].sample)
                voice.sample = reinterpret_cast<const Sample*>(i + 1);
    }
    return voices;
}

// The same seed gives the same samples and voices again, which lets a test build two equal scenes
// that share no memory.
RandomScene MakeScene(uint32_t seed) {
    std::mt19937 random(seed);
    RandomScene scene;
    // Without this, a later push_back could move the samples and leave the voices already placed
    // pointing at freed memory.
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
    // The portable loops come first and are the reference, so the comparison starts at 1; where
    // nothing else is supported it has nothing to run.
    EXPECT_EQ(kernels[0], &PortableKernels());
    for (int which = 1; which < count; ++which) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            RandomScene reference = MakeScene(seed);
            // Mixing moves the voices on, so each implementation needs a scene of its own.
            RandomScene tested = MakeScene(seed);
            std::vector<float> expected(2 * 884, 0.0f), actual(2 * 884, 0.0f);
            std::mt19937 lengths(seed);
            // Neither voices nor buffers are reset between calls: each call goes on from the state
            // the last one left, and the comparison follows the thirtieth.
            for (int call = 0; call < 30; ++call) {
                // Gives 0..884 frames, so empty calls occur too and the longest just fills the
                // buffers.
                const uint32_t frames = lengths() % 885;
                MixVoicesWith(PortableKernels(), reference.pool.voices.data(), expected.data(),
                              frames);
                MixVoicesWith(*kernels[which], tested.pool.voices.data(), actual.data(), frames);
            }
            // Comparing bytes is stricter than comparing floats, which would take 0.0 and -0.0 as
            // equal.
            ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * 4), 0)
                << kernels[which]->name << " seed " << seed;
            // The voices must agree as well, since a wrong position or weight left behind might
            // not be heard until a later call.
            ASSERT_EQ(std::memcmp(Comparable(reference).data(), Comparable(tested).data(),
                                  sizeof(Voice) * VoiceCount),
                      0)
                << kernels[which]->name << " seed " << seed;
        }
    }
}

// Runs at the edges of what the loops read: each frame reads at its position's frame and the
// next, and a sample's data ends 8 frames after its length (so a wider read would be seen
// by the address sanitizer).
struct EdgeRun {
    const char* name;
    uint32_t length;
    uint64_t start;
    int64_t delta;  // in units of 2^-32 frame, negative backwards
    uint32_t frames;
};

class FrameKernelEdges : public testing::TestWithParam<EdgeRun> {};

TEST_P(FrameKernelEdges, EveryImplementationMixesTheRunAsThePortableOne) {
    const EdgeRun& c = GetParam();
    std::mt19937 random(c.length);
    std::vector<int16_t> data(c.length + SampleGuardFrames);
    // The guard frames get random values too, not zeros, so a wrong read among them can change the
    // output.
    for (int16_t& value : data) value = static_cast<int16_t>(random());
    const uint32_t readable = static_cast<uint32_t>(data.size());
    // A negative delta becomes its two's complement, and adding that steps back by wrapping: 30
    // frames plus 0xFFFFFFFF00000000 is 29 frames.
    const uint64_t delta = static_cast<uint64_t>(c.delta);
    int count = 0;
    const FrameKernels* const* kernels = SupportedKernels(count);
    for (int which = 1; which < count; ++which) {
        // Starting from 0.25 instead of 0 tells a loop that adds to the output from one that
        // overwrites it.
        std::vector<float> expected(2 * c.frames, 0.25f), actual(2 * c.frames, 0.25f);
        const SteadyRun steady{data.data(), readable, c.start, delta, 0.37f, 0.11f};
        PortableKernels().mixSteady(steady, expected.data(), c.frames);
        kernels[which]->mixSteady(steady, actual.data(), c.frames);
        EXPECT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * 4), 0)
            << kernels[which]->name << " steady";
        // A ramp within the exact range, and one outside it (weights beyond 2^20).
        for (const bool exact : {true, false}) {
            // The exact values are sums of powers of two that add up without rounding. 33.3 has no
            // finite binary form, so there the rounding has to match as well.
            RampRun reference{data.data(),
                              readable,
                              c.start,
                              delta,
                              exact ? 0.125 : 9000.0,
                              0.5,
                              exact ? 0.0078125 : 33.3,
                              -0.00390625,
                              exact};
            // Copied before either call, because mixRamp may change the gains in its argument and
            // both runs must start alike.
            RampRun tested = reference;
            PortableKernels().mixRamp(reference, expected.data(), c.frames);
            kernels[which]->mixRamp(tested, actual.data(), c.frames);
            EXPECT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * 4), 0)
                << kernels[which]->name << (exact ? " exact ramp" : " other ramp");
            // The gains left after the run are compared too, as a ramp cut short goes on from
            // them.
            EXPECT_EQ(reference.leftGain, tested.leftGain);
            EXPECT_EQ(reference.rightGain, tested.rightGain);
        }
    }
}

// The frame counts stop each run at the edge of its data. At a step of 3 from frame 1, the last of
// 33 frames stands at 1 + 32 x 3 = 97 and reads 97 and 98 of 100. A backward run from frame 40 of
// 40 reads 40 and 41 first, both guard frames.
INSTANTIATE_TEST_SUITE_P(
    Runs, FrameKernelEdges,
    testing::Values(
        // Backwards from the last frame of the data's length itself (a ping-pong voice
        // handled a few epsilon short of the end stands there).
        EdgeRun{"BackwardsFromTheEndSlowly", 40, Frames(40), -0x19999999, 37},
        EdgeRun{"OneFrameBackwardsAtTheEnd", 40, Frames(40), -0x19999999, 1},
        EdgeRun{"BackwardsFromTheEndAtAStepOf1Point5", 200, Frames(200), -0x180000000, 120},
        EdgeRun{"BackwardsFromTheEndAtAStepOf1", 30, Frames(30), -0x100000000, 29},
        EdgeRun{"ForwardsToTheEndAtAStepOf1Point9", 400, Frames(2), 0x1E6666666, 208},
        EdgeRun{"ForwardsToTheEndSlowly", 50, Frames(44), 0x0CCCCCCC, 75},
        EdgeRun{"AShortSampleAtAStepOf1Point5", 3, 0, 0x180000000, 2},
        EdgeRun{"AShortSampleAtAStepOf1Point1", 12, 0, 0x11999999A, 10},
        EdgeRun{"AStepOf3", 100, Frames(1), 0x300000000, 33},
        EdgeRun{"BackwardsFromTheEndAtAStepOf3Point5", 120, Frames(120), -0x380000000, 34},
        EdgeRun{"ThroughAShortSampleAtAStepOf3Point9", 56, 0, 0x3E6666666, 15},
        EdgeRun{"AStepOf4", 300, Frames(3), 0x400000000, 70}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameKernels, AnImplementationIsChosenByNameAndOtherwiseTheWidest) {
    int count = 0;
    const FrameKernels* const* kernels = SupportedKernels(count);
    for (int which = 0; which < count; ++which)
        EXPECT_EQ(&SupportedKernelsNamed(kernels[which]->name), kernels[which]);
    // Names must match exactly, case included. Null, an empty name and an unknown one all give the
    // last entry of the list.
    for (const char* other : {static_cast<const char*>(nullptr), "", "avx", "AVX2", "scalar"})
        EXPECT_EQ(&SupportedKernelsNamed(other), kernels[count - 1]) << (other ? other : "null");
    // Holds whatever the environment says: an unset variable reads as null, which gives the last
    // entry as above.
    EXPECT_EQ(&SelectedKernels(), &SupportedKernelsNamed(std::getenv(FrameKernelsVariable)));
}

}  // namespace
}  // namespace qor
