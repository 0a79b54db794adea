// Mixing the voices with those the sequencer drives: a voice left behind by a slot swap stops
// costing time once its ramp to 0 has ended; every other voice is mixed as by MixVoices.
#include <gtest/gtest.h>

#include <vector>

#include "player/mixer/mixer.h"
#include "tests/mixer/mixer_voices.h"

namespace qor {
namespace {

struct SwapScene {
    OwnedSample owned = MakeSample(std::vector<int16_t>(64, 900), LoopForward, 0, 64);
    std::vector<Voice> voices = std::vector<Voice>(VoiceCount);
    VoiceSet driven;

    // Slot 35 is driven; slot 3 holds the note its channel left behind.
    SwapScene(int32_t leftBehindCurrent, int32_t drivenWeight) {
        for (int i = 0; i < VoiceCount; ++i) {
            voices[i].slot = i;
            voices[i].stepInteger = 1;
        }
        Voice leftBehind = SteadyVoice(owned.sample, Frames(5), OneStep, 0, 0);
        leftBehind.currentLeft = leftBehindCurrent;
        leftBehind.currentRight = leftBehindCurrent;
        leftBehind.slot = 3;
        voices[3] = leftBehind;
        Voice playing = SteadyVoice(owned.sample, Frames(9), OneStep, drivenWeight, drivenWeight);
        playing.slot = 35;
        voices[35] = playing;
        driven[35] = true;
    }
};

TEST(MixDrivenVoices, AVoiceLeftBehindStaysWhereItIsOnceItsRampEnded) {
    SwapScene scene(0, 0);
    std::vector<float> out(2 * 100, 0.0f);
    MixDrivenVoices(scene.voices.data(), scene.driven, out.data(), 100);
    EXPECT_EQ(PositionOf(scene.voices[3]), Frames(5));
    // The driven voice moves on at weight 0.
    EXPECT_EQ(PositionOf(scene.voices[35]), Frames(9 + 100 - 64));
    for (float value : out) EXPECT_EQ(value, 0.0f);
}

TEST(MixDrivenVoices, AVoiceLeftBehindStillRampingDownIsMixed) {
    SwapScene scene(40, 0);
    std::vector<float> out(2 * 100, 0.0f);
    MixDrivenVoices(scene.voices.data(), scene.driven, out.data(), 100);
    EXPECT_EQ(PositionOf(scene.voices[3]), Frames(5 + 100 - 64));
    EXPECT_EQ(scene.voices[3].rampFramesLeft, 28);
    EXPECT_EQ(out[0], Added(0.0f, 900 * Gain(40)));
}

// A tail under way on a slot left behind is not silent: it is mixed, and so is the voice at
// weight 0 there, which moves on (60 frames, wrapping at 64), as its end would replace the tail.
TEST(MixDrivenVoices, ATailOnASlotLeftBehindIsStillMixed) {
    SwapScene scene(0, 0);
    Voice& leftBehind = scene.voices[3];
    leftBehind.tailValue = 1024;
    leftBehind.tailLeft = 0.5f;
    leftBehind.tailRight = 0.25f;
    leftBehind.tailFramesLeft = 100;
    std::vector<float> out(2 * 60, 0.0f);
    MixDrivenVoices(scene.voices.data(), scene.driven, out.data(), 60);
    EXPECT_EQ(out[0], 1024 * 0.5f * 99 / 128);  // tail frame 28
    EXPECT_EQ(out[1], 1024 * 0.25f * 99 / 128);
    EXPECT_EQ(out[2 * 59], 1024 * 0.5f * 40 / 128);
    EXPECT_EQ(leftBehind.tailFramesLeft, 40);
    EXPECT_EQ(PositionOf(leftBehind), Frames(5 + 60 - 64));
}

// A slot left behind at weight 0 whose sample ends 5 frames into a 10-frame call, under a tail
// with 100 frames left: the end replaces that tail with one at weight 0, so the next call adds
// nothing, whether every voice is mixed or only those that can sound.
TEST(MixDrivenVoices, ASilentEndUnderATailReplacesTheTailAsWhenEveryVoiceIsMixed) {
    OwnedSample oneShot = MakeSample(std::vector<int16_t>(10, 700));
    std::vector<Voice> skipping(VoiceCount);
    for (int i = 0; i < VoiceCount; ++i) {
        skipping[i].slot = i;
        skipping[i].stepInteger = 1;
    }
    Voice leftBehind = SteadyVoice(oneShot.sample, Frames(5), OneStep, 0, 0);
    leftBehind.slot = 3;
    leftBehind.tailValue = 1024;
    leftBehind.tailLeft = 0.5f;
    leftBehind.tailRight = 0.25f;
    leftBehind.tailFramesLeft = 100;
    skipping[3] = leftBehind;
    std::vector<Voice> everything = skipping;
    VoiceSet driven;
    driven[35] = true;
    std::vector<float> expected(2 * 110, 0.0f), actual(2 * 110, 0.0f);
    MixVoices(everything.data(), expected.data(), 10);
    MixDrivenVoices(skipping.data(), driven, actual.data(), 10);
    MixVoices(everything.data(), expected.data() + 20, 100);
    MixDrivenVoices(skipping.data(), driven, actual.data() + 20, 100);
    EXPECT_EQ(expected[2 * 9], 4.0f * 90);  // tail frame 37
    for (int k = 10; k < 110; ++k) EXPECT_EQ(expected[2 * k], 0.0f) << k;
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(skipping[3].sample, nullptr);
}

TEST(MixDrivenVoices, TheOutputIsThatOfMixingEveryVoice) {
    for (int32_t current : {0, 40}) {
        SwapScene skipping(current, 77);
        SwapScene everything(current, 77);
        // A tail under way on the slot left behind, as a sample end there would leave it.
        for (SwapScene* scene : {&skipping, &everything}) {
            scene->voices[3].tailValue = -3000;
            scene->voices[3].tailLeft = 0.75f;
            scene->voices[3].tailRight = 0.125f;
            scene->voices[3].tailFramesLeft = 128;
            // Idle slots with a tail under way, one driven and one not, and one with weights
            // but no sample.
            for (const int slot : {7, 40}) {
                scene->voices[slot].tailValue = 2000 + slot;
                scene->voices[slot].tailLeft = 0.5f;
                scene->voices[slot].tailRight = 0.375f;
                scene->voices[slot].tailFramesLeft = 90;
            }
            scene->driven[40] = true;
            scene->voices[12].currentLeft = scene->voices[12].leftTarget = 5000;
        }
        std::vector<float> expected(2 * 300, 0.0f), actual(2 * 300, 0.0f);
        for (int call = 0; call < 3; ++call) {
            MixVoices(everything.voices.data(), expected.data() + 200 * call, 100);
            MixDrivenVoices(skipping.voices.data(), skipping.driven, actual.data() + 200 * call,
                            100);
        }
        EXPECT_EQ(actual, expected) << current;
    }
}

}  // namespace
}  // namespace qor
