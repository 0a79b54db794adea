// The 128-frame ramps: planned from the current weights, carried across chunks, loop
// wraps and calls, replaced when a target changes, and written back as rounded weights.
#include <gtest/gtest.h>

#include <vector>

#include "player/mixer/mixer.h"
#include "tests/mixer/mixer_voices.h"

namespace qor {
namespace {

constexpr float RampStep(int32_t difference) {
    return static_cast<float>(difference) * (1.0f / 534773760.0f);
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

TEST(MixRamp, ANewNoteRampsIn50FramesTo640000AndTheNextCallFinishesTheSameRamp) {
    constexpr int32_t Target = 100 * Unit;  // 1,638,400
    OwnedSample owned = Constant(1000);
    VoicePool pool;
    Voice& voice = pool.Place(0, TriggeredVoice(owned.sample, OneStep, Target, Target));
    const std::vector<float> first = Mix(pool, 50);
    EXPECT_EQ(first[0], 0.0f);
    EXPECT_EQ(voice.currentLeft, 640000);  // 50 x 1,638,400 / 128, exact after rounding
    EXPECT_EQ(voice.currentRight, 640000);
    EXPECT_EQ(voice.rampFramesLeft, 78);
    EXPECT_EQ(voice.rampLeftStep, RampStep(Target));
    EXPECT_EQ(voice.rampRightStep, RampStep(Target));
    EXPECT_EQ(voice.rampLeftTarget, Target);

    const std::vector<float> second = Mix(pool, 100);
    // The ramp goes on from the stored weight, with the same step.
    EXPECT_EQ(second[0], Added(0.0f, 1000 * Gain(640000)));
    const double afterOneStep = Gain(640000) + static_cast<double>(RampStep(Target));
    EXPECT_EQ(second[2], Added(0.0f, 1000 * afterOneStep));
    // From frame 78 on the weights are exactly the targets.
    for (int k = 78; k < 100; ++k) EXPECT_EQ(second[2 * k], Added(0.0f, 1000 * Gain(Target))) << k;
    EXPECT_EQ(voice.currentLeft, Target);
    EXPECT_EQ(voice.currentRight, Target);
    EXPECT_EQ(voice.rampFramesLeft, 0);
    EXPECT_EQ(voice.rampLeftStep, 0.0f);
    EXPECT_EQ(voice.rampRightStep, 0.0f);
}

// A quiet voice's weights (volume 5, envelope 8, fade-out 64256 at panning 240): the ramp from
// 0 moves by steps of a few millionths and lands exactly on the targets.
TEST(MixRamp, AQuietNoteRampsByFineStepsToItsTargets) {
    OwnedSample owned = Constant(32767);
    VoicePool pool;
    Voice& voice = pool.Place(0, TriggeredVoice(owned.sample, OneStep, 1176, 18825));
    Mix(pool, 50);
    EXPECT_EQ(voice.rampLeftStep, 0x1.272728p-19f);
    EXPECT_EQ(voice.rampRightStep, 0x1.274b4cp-15f);
    EXPECT_EQ(voice.currentLeft, 459);    // 459.375
    EXPECT_EQ(voice.currentRight, 7354);  // 7,353.52
    Mix(pool, 78);
    EXPECT_EQ(voice.currentLeft, 1176);
    EXPECT_EQ(voice.currentRight, 18825);
    const std::vector<float> steady = Mix(pool, 1);
    EXPECT_EQ(Gain(1176), static_cast<double>(2.81479792e-04f));
    EXPECT_EQ(Gain(18825), static_cast<double>(4.50583082e-03f));
    EXPECT_EQ(steady[0], Added(0.0f, 32767 * Gain(1176)));
    EXPECT_NEAR(steady[0], 9.2, 0.05);
    EXPECT_NEAR(steady[1], 147.6, 0.05);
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
    Voice& voice = pool.Place(0, TriggeredVoice(owned.sample, OneStep, 100 * Unit, 100 * Unit));
    Mix(pool, 50);
    voice.leftTarget = 50 * Unit;
    Mix(pool, 10);
    EXPECT_EQ(voice.rampLeftTarget, 50 * Unit);
    EXPECT_EQ(voice.rampRightTarget, 100 * Unit);
    EXPECT_EQ(voice.rampLeftStep, RampStep(50 * Unit - 640000));
    EXPECT_EQ(voice.rampRightStep, RampStep(100 * Unit - 640000));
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
    Voice& voice = pool.Place(0, TriggeredVoice(owned.sample, OneStep, 0, 128 * Unit));
    const std::vector<float> out = Mix(pool, 500);
    EXPECT_EQ(out[2 * 200 + 1], Added(0.0f, -500 * Gain(128 * Unit)));
    EXPECT_EQ(out[2 * 299 + 1], Added(0.0f, -500 * Gain(128 * Unit)));
    // Then the tail of the last frame, at the target gain, down to 0 on its 128th frame.
    EXPECT_EQ(out[2 * 300 + 1], Added(0.0f, -500 * (Gain(128 * Unit) * 127 / 128)));
    EXPECT_EQ(out[2 * 427 + 1], 0.0f);
    EXPECT_EQ(voice.sample, nullptr);
}

}  // namespace
}  // namespace qor
