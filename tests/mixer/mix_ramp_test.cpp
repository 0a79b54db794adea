// The 128-frame ramps: planned from the current weights, carried across chunks, loop
// wraps and calls, replaced when a target changes, and written back as rounded weights.
#include <gtest/gtest.h>

#include <vector>

#include "player/mixer/mixer.h"
#include "tests/mixer/mixer_voices.h"

namespace qor {
namespace {

constexpr float RampStep(int32_t difference) {
    return static_cast<float>(difference) * (1.0f / 32640.0f);
}

// A long looping sample of one value, so that every frame reads exactly that value.
OwnedSample Constant(int16_t value, uint32_t frames = 4096) {
    return MakeSample(std::vector<int16_t>(frames, value), LoopForward, 0, frames);
}

std::vector<float> Mix(VoicePool& pool, uint32_t frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames), 0.0f);
    MixVoices(pool.voices.data(), out.data(), frames);
    return out;
}

TEST(MixRamp, ANewNoteRampsIn50FramesToWeight39AndTheNextCallFinishesTheSameRamp) {
    OwnedSample owned = Constant(1000);
    VoicePool pool;
    Voice& voice = pool.Place(0, TriggeredVoice(owned.sample, OneStep, 100, 100));
    const std::vector<float> first = Mix(pool, 50);
    EXPECT_EQ(first[0], 0.0f);
    EXPECT_EQ(voice.currentLeft, 39);  // 50 x 100 / 128 = 39.06
    EXPECT_EQ(voice.currentRight, 39);
    EXPECT_EQ(voice.rampFramesLeft, 78);
    EXPECT_EQ(voice.rampLeftStep, RampStep(100));
    EXPECT_EQ(voice.rampRightStep, RampStep(100));
    EXPECT_EQ(voice.rampLeftTarget, 100);

    const std::vector<float> second = Mix(pool, 100);
    // The ramp goes on from the stored weight 39, with the same step.
    EXPECT_EQ(second[0], Added(0.0f, 1000 * Gain(39)));
    const double afterOneStep = Gain(39) + static_cast<double>(RampStep(100));
    EXPECT_EQ(second[2], Added(0.0f, 1000 * afterOneStep));
    // From frame 78 on the weights are exactly the targets.
    for (int k = 78; k < 100; ++k) EXPECT_EQ(second[2 * k], Added(0.0f, 1000 * Gain(100))) << k;
    EXPECT_EQ(voice.currentLeft, 100);
    EXPECT_EQ(voice.currentRight, 100);
    EXPECT_EQ(voice.rampFramesLeft, 0);
    EXPECT_EQ(voice.rampLeftStep, 0.0f);
    EXPECT_EQ(voice.rampRightStep, 0.0f);
}

TEST(MixRamp, EachSideRampsFromItsOwnWeightAndASideThatStaysHasStep0) {
    OwnedSample owned = Constant(-2000);
    VoicePool pool;
    Voice voice = SteadyVoice(owned.sample, 0, OneStep, 64, 63);
    voice.leftTarget = 0;  // the voice left behind by a slot swap
    voice.rightTarget = 63;
    Voice& placed = pool.Place(33, voice);
    const std::vector<float> out = Mix(pool, 128);
    EXPECT_EQ(placed.currentLeft, 0);
    EXPECT_EQ(placed.rampFramesLeft, 0);
    EXPECT_EQ(out[0], Added(0.0f, -2000 * Gain(64)));
    for (int k = 0; k < 128; ++k) EXPECT_EQ(out[2 * k + 1], Added(0.0f, -2000 * Gain(63))) << k;
    EXPECT_LT(out[2 * 127], 0.0f);
    EXPECT_GT(out[2 * 127], -2000 * Gain(1));  // the last frame: 1/128 of the way left
    EXPECT_EQ(Mix(pool, 4)[0], 0.0f);
}

TEST(MixRamp, ATargetChangedDuringARampStartsANew128FrameRampFromTheCurrentWeights) {
    OwnedSample owned = Constant(1000);
    VoicePool pool;
    Voice& voice = pool.Place(0, TriggeredVoice(owned.sample, OneStep, 100, 100));
    Mix(pool, 50);
    voice.leftTarget = 50;
    Mix(pool, 10);
    EXPECT_EQ(voice.rampLeftTarget, 50);
    EXPECT_EQ(voice.rampRightTarget, 100);
    EXPECT_EQ(voice.rampLeftStep, RampStep(50 - 39));
    EXPECT_EQ(voice.rampRightStep, RampStep(100 - 39));
    EXPECT_EQ(voice.rampFramesLeft, 118);
}

TEST(MixRamp, TargetsChangedBackToTheCurrentWeightsLeaveNoRamp) {
    OwnedSample owned = Constant(1000);
    VoicePool pool;
    Voice& voice = pool.Place(0, TriggeredVoice(owned.sample, OneStep, 100, 100));
    Mix(pool, 50);
    voice.leftTarget = 39;
    voice.rightTarget = 39;
    const std::vector<float> out = Mix(pool, 10);
    EXPECT_EQ(voice.rampFramesLeft, 0);
    EXPECT_EQ(voice.rampLeftStep, 0.0f);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(out[2 * k], Added(0.0f, 1000 * Gain(39))) << k;
}

TEST(MixRamp, AChunkOf0FramesLeavesTheWeightsAndTheRampCountAsTheyWere) {
    // Standing on the end of a forward loop: the chunk before the wrap has 0 frames.
    OwnedSample owned = MakeSample(std::vector<int16_t>(16, 700), LoopForward, 0, 16);
    VoicePool pool;
    Voice voice = SteadyVoice(owned.sample, Frames(16), OneStep, 20, 20);
    voice.leftTarget = 80;
    Voice& placed = pool.Place(0, voice);
    Mix(pool, 0);
    EXPECT_EQ(placed.rampFramesLeft, 128);  // planned
    EXPECT_EQ(placed.currentLeft, 20);
    EXPECT_EQ(placed.currentRight, 20);
    EXPECT_EQ(PositionOf(placed), 0u);  // wrapped
    Mix(pool, 0);
    EXPECT_EQ(placed.rampFramesLeft, 128);
    EXPECT_EQ(placed.currentLeft, 20);
}

TEST(MixRamp, ARampCarriesAcrossLoopWrapsRestartingFromTheRoundedWeightAtEachChunk) {
    // A loop of 10 frames: the ramp's first chunk ends after 10 frames at
    // 10 x 100 / 128 = 7.8, stored as 8, and the next chunk starts from 8.
    OwnedSample owned = MakeSample(std::vector<int16_t>(10, 1000), LoopForward, 0, 10);
    VoicePool pool;
    Voice& voice = pool.Place(0, TriggeredVoice(owned.sample, OneStep, 100, 0));
    const std::vector<float> out = Mix(pool, 200);
    EXPECT_EQ(out[2 * 10], Added(0.0f, 1000 * Gain(8)));
    EXPECT_EQ(out[2 * 128], Added(0.0f, 1000 * Gain(100)));
    EXPECT_EQ(voice.currentLeft, 100);
    EXPECT_EQ(voice.rampFramesLeft, 0);
    EXPECT_EQ(PositionOf(voice), 0u);  // 200 frames of a 10-frame loop
}

TEST(MixRamp, ARampThatEndsInsideAChunkLetsTheRestOfTheChunkRunSteadyToTheBoundary) {
    // Without a loop the sample ends 300 frames in; the ramp ends after 128.
    OwnedSample owned = MakeSample(std::vector<int16_t>(300, -500));
    VoicePool pool;
    Voice& voice = pool.Place(0, TriggeredVoice(owned.sample, OneStep, 0, 128));
    const std::vector<float> out = Mix(pool, 400);
    EXPECT_EQ(out[2 * 200 + 1], Added(0.0f, -500 * Gain(128)));
    EXPECT_EQ(out[2 * 299 + 1], Added(0.0f, -500 * Gain(128)));
    EXPECT_EQ(out[2 * 300 + 1], 0.0f);
    EXPECT_EQ(voice.sample, nullptr);
}

}  // namespace
}  // namespace qor
