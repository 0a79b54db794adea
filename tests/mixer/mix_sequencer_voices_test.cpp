// Mixing the sequencer's pool: a voice left behind by a slot swap stops costing time once
// its ramp to 0 has ended; every other voice is mixed as by MixVoices.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "player/mixer/mixer.h"
#include "tests/mixer/mixer_voices.h"

namespace qor {
namespace {

struct SwapScene {
    OwnedSample owned = MakeSample(std::vector<int16_t>(64, 900), LoopForward, 0, 64);
    std::unique_ptr<SequencerState> state = std::make_unique<SequencerState>();

    // Channel 3 drives slot 35; slot 3 holds the note it left behind.
    SwapScene(int32_t leftBehindCurrent, int32_t drivenWeight) {
        for (int i = 0; i < VoiceCount; ++i) {
            state->voices[i] = Voice{};
            state->voices[i].slot = i;
            state->voices[i].stepInteger = 1;
        }
        Voice leftBehind = SteadyVoice(owned.sample, Frames(5), OneStep, 0, 0);
        leftBehind.currentLeft = leftBehindCurrent;
        leftBehind.currentRight = leftBehindCurrent;
        leftBehind.slot = 3;
        state->voices[3] = leftBehind;
        Voice driven = SteadyVoice(owned.sample, Frames(9), OneStep, drivenWeight, drivenWeight);
        driven.slot = 35;
        state->voices[35] = driven;
        state->channels[3].voice = &state->voices[35];
    }
};

TEST(MixSequencerVoices, AVoiceLeftBehindStaysWhereItIsOnceItsRampEnded) {
    SwapScene scene(0, 0);
    std::vector<float> out(2 * 100, 0.0f);
    MixSequencerVoices(*scene.state, out.data(), 100);
    EXPECT_EQ(PositionOf(scene.state->voices[3]), Frames(5));
    // The driven voice moves on at weight 0.
    EXPECT_EQ(PositionOf(scene.state->voices[35]), Frames(9 + 100 - 64));
    for (float value : out) EXPECT_EQ(value, 0.0f);
}

TEST(MixSequencerVoices, AVoiceLeftBehindStillRampingDownIsMixed) {
    SwapScene scene(40, 0);
    std::vector<float> out(2 * 100, 0.0f);
    MixSequencerVoices(*scene.state, out.data(), 100);
    EXPECT_EQ(PositionOf(scene.state->voices[3]), Frames(5 + 100 - 64));
    EXPECT_EQ(scene.state->voices[3].rampFramesLeft, 28);
    EXPECT_EQ(out[0], Added(0.0f, 900 * Gain(40)));
}

TEST(MixSequencerVoices, TheOutputIsThatOfMixingEveryVoice) {
    for (int32_t current : {0, 40}) {
        SwapScene skipping(current, 77);
        SwapScene everything(current, 77);
        std::vector<float> expected(2 * 300, 0.0f), actual(2 * 300, 0.0f);
        for (int call = 0; call < 3; ++call) {
            MixVoices(everything.state->voices, expected.data() + 200 * call, 100);
            MixSequencerVoices(*skipping.state, actual.data() + 200 * call, 100);
        }
        EXPECT_EQ(actual, expected) << current;
    }
}

}  // namespace
}  // namespace qor
