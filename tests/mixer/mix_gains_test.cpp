// What one voice adds to the destination: gains, panning, interpolation, accumulation.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/mixer/mixer.h"
#include "player/mixer/voice_ramp.h"
#include "tests/mixer/mixer_voices.h"

namespace qor {
namespace {

// Checks what one MixVoices call adds to an interleaved left/right float buffer. Apart from the
// idle-pool case, the tests place steady voices, whose current weights equal their targets so that
// no ramp interferes, and compare the output with values computed through Gain and Added. A voice
// only points to its sample, so the OwnedSample has to outlive the mixing. Bits exposes the
// float's bit pattern, so that 0.0 and -0.0 count as different, which == would let pass.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Weight to gain and weight difference to gain per ramp frame: the single-precision 1/4,177,920
// and 1/534,773,760 (2^-14 and 2^-21 times the single-precision 1/255). A weight of 4,177,920
// is a gain of exactly 1.
TEST(MixGains, TheWeightConstantsAreTheSinglePrecisionReciprocals) {
    EXPECT_EQ(Bits(WeightScale), Bits(0x1.010102p-22f));
    EXPECT_EQ(Bits(RampStepScale), Bits(0x1.010102p-29f));
    EXPECT_EQ(Bits(WeightScale), Bits(2.39353568e-07f));
    EXPECT_EQ(Bits(RampStepScale), Bits(1.86994975e-09f));
    EXPECT_EQ(static_cast<float>(4177920) * WeightScale, 1.0f);
    EXPECT_EQ(WeightLimit, 8323200);
}

TEST(MixGains, At44100HzEveryFrameAddsItsSampleValueTimesTheGain) {
    // Six values for five mixed frames: the voice stops short of the sample's end, where it would
    // be cleared and its position reset to 0.
    const std::vector<int16_t> values{100, -200, 300, 32767, -32768, 7};
    OwnedSample owned = MakeSample(values);
    VoicePool pool;
    pool.Place(0, SteadyVoice(owned.sample, 0, OneStep, 64, 63));
    std::vector<float> out(2 * 5, 0.0f);
    MixVoices(pool.voices.data(), out.data(), 5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Bits(out[2 * k]), Bits(Added(0.0f, values[k] * Gain(64)))) << k;
        EXPECT_EQ(Bits(out[2 * k + 1]), Bits(Added(0.0f, values[k] * Gain(63)))) << k;
    }
    EXPECT_EQ(pool.voices[0].position, 5u);
    EXPECT_EQ(pool.voices[0].positionFraction, 0u);
}

struct PanningCase {
    // Becomes part of the generated test name, so it must be unique and hold only characters
    // GoogleTest accepts there.
    const char* name;
    int32_t left;
    int32_t right;
};

class MixPanning : public testing::TestWithParam<PanningCase> {};

TEST_P(MixPanning, ASideWithWeight0StaysUntouched) {
    const PanningCase& c = GetParam();
    OwnedSample owned = MakeSample(std::vector<int16_t>(40, 1234), LoopForward, 0, 40);
    VoicePool pool;
    // A third of a frame per output frame covers about 10 of the 40 frames. Neighbours are equal,
    // so interpolation gives 1234 at any fraction and only the gains matter.
    pool.Place(7, SteadyVoice(owned.sample, 0, OneStep / 3, c.left, c.right));
    std::vector<float> out(2 * 30, 0.0f);
    MixVoices(pool.voices.data(), out.data(), 30);
    for (int k = 0; k < 30; ++k) {
        EXPECT_EQ(Bits(out[2 * k]), Bits(Added(0.0f, 1234 * Gain(c.left)))) << k;
        EXPECT_EQ(Bits(out[2 * k + 1]), Bits(Added(0.0f, 1234 * Gain(c.right)))) << k;
    }
}

// The weights UpdateVoice gives a volume of 128 at panning 255 and at panning 0.
INSTANTIATE_TEST_SUITE_P(Panning, MixPanning,
                         testing::Values(PanningCase{"Panning255LeftOnly", 128, 0},
                                         PanningCase{"Panning0RightOnly", 0, 128}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MixGains, InterpolatesLinearlyAndIgnoresTheFractionsLowestBit) {
    OwnedSample owned = MakeSample({1000, 2001, 0, 0});
    // Both fractions shifted right by one give 0x40000000, which is 0.5 of 2^31: 1000 + 1001 * 0.5
    // = 1500.5.
    for (uint32_t fraction : {0x80000000u, 0x80000001u}) {
        VoicePool pool;
        Voice voice = SteadyVoice(owned.sample, fraction, 0, 255, 255);
        voice.stepFraction = 0x10000000;  // 1/16 frame
        pool.Place(0, voice);
        float out[2] = {0.0f, 0.0f};
        MixVoices(pool.voices.data(), out, 1);
        EXPECT_EQ(Bits(out[0]), Bits(Added(0.0f, 1500.5 * Gain(255)))) << fraction;
    }
}

TEST(MixGains, TheWeightOfTheNextFrameIsTheFractionWithoutItsLowestBit) {
    OwnedSample owned = MakeSample({0, 32767, -32768, 0});
    VoicePool pool;
    // The last position before frame 2. The difference to the next frame, -65535, does not fit in
    // 16 bits, and the result stays just above -32768.
    pool.Place(0, SteadyVoice(owned.sample, Frames(1) + 0xFFFFFFFFu, OneStep, 255, 0));
    float out[2] = {0.0f, 0.0f};
    MixVoices(pool.voices.data(), out, 1);
    // 32767 + (-65535) * (2^31 - 1) * 2^-31, exactly.
    const double value = 32767.0 - 65535.0 * (2147483647.0 / 2147483648.0);
    EXPECT_EQ(Bits(out[0]), Bits(Added(0.0f, value * Gain(255))));
}

TEST(MixGains, AddsToWhatTheDestinationHolds) {
    OwnedSample owned = MakeSample({3000, 3000, 3000});
    VoicePool pool;
    pool.Place(0, SteadyVoice(owned.sample, 0, OneStep, 100, 27));
    // Nonzero contents show whether the mixer adds or overwrites; near 1e6 floats lie 1/16 apart,
    // so the rounding of the sum shows too.
    float out[6] = {0.1f, -7.25f, 1e6f, 3.0f, -0.3f, 0.0f};
    const std::vector<float> before(out, out + 6);
    MixVoices(pool.voices.data(), out, 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Bits(out[2 * k]), Bits(Added(before[2 * k], 3000 * Gain(100))));
        EXPECT_EQ(Bits(out[2 * k + 1]), Bits(Added(before[2 * k + 1], 3000 * Gain(27))));
    }
}

TEST(MixGains, VoicesAreAddedInSlotOrderEachRoundedToSingle) {
    // Two voices whose sum rounds differently in the two orders.
    OwnedSample loud = MakeSample({32767, 32767});
    OwnedSample quiet = MakeSample({64, 64});
    const double a = 32767 * Gain(128);
    const double b = 64 * Gain(1);
    const float inSlotOrder = Added(Added(0.0f, b), a);
    // Guards the test itself: if both orders rounded alike, the final check could not tell them
    // apart.
    ASSERT_NE(Bits(inSlotOrder), Bits(Added(Added(0.0f, a), b)));
    VoicePool pool;
    // Slot 40 is filled before slot 3, so the order of placing differs from the slot order
    // expected.
    pool.Place(40, SteadyVoice(loud.sample, 0, OneStep, 128, 128));
    pool.Place(3, SteadyVoice(quiet.sample, 0, OneStep, 1, 1));
    float out[2] = {0.0f, 0.0f};
    MixVoices(pool.voices.data(), out, 1);
    EXPECT_EQ(Bits(out[0]), Bits(inSlotOrder));
}

TEST(MixGains, IdleVoicesAddNothing) {
    VoicePool pool;
    // Nonzero values, so that clearing the buffer would be noticed as well as adding to it.
    float out[8] = {1.5f, -2.5f, 0.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
    const std::vector<float> before(out, out + 8);
    MixVoices(pool.voices.data(), out, 4);
    EXPECT_EQ(std::vector<float>(out, out + 8), before);
}

}  // namespace
}  // namespace qor
