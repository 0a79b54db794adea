// Loop boundaries: the ends of samples, forward wraps, ping-pong mirrors, and the rare
// positions a few epsilon off a boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/mixer/mixer.h"
#include "tests/mixer/mixer_voices.h"

namespace qor {
namespace {

constexpr uint64_t Half = uint64_t{1} << 31;
constexpr uint64_t Quarter = uint64_t{1} << 30;

std::vector<int16_t> Ramp(int count, int first, int increment) {
    std::vector<int16_t> values(count);
    for (int i = 0; i < count; ++i) values[i] = static_cast<int16_t>(first + i * increment);
    return values;
}

// Mixes the voice alone in slot 0 for frames frames; returns the left floats.
std::vector<float> MixAlone(Voice& placed, VoicePool& pool, uint32_t frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames) + 2, 0.0f);
    MixVoices(pool.voices.data(), out.data(), frames);
    std::vector<float> left(frames);
    for (uint32_t k = 0; k < frames; ++k) left[k] = out[2 * k];
    EXPECT_EQ(out[2 * frames], 0.0f) << "wrote past the frames asked for";
    (void)placed;
    return left;
}

// A sample without a loop that ends 10 frames into a 100-frame call: its last value (8,000 at
// gain 0.5) falls linearly to 0 over the 128 frames after the end, on into the next call.
TEST(MixBoundary, ASampleWithoutLoopThatEndsFadesItsLastValueOver128Frames) {
    std::vector<int16_t> values(10, 3000);
    values[9] = 8000;
    OwnedSample owned = MakeSample(values);
    VoicePool pool;
    Voice& voice = pool.Place(0, SteadyVoice(owned.sample, 0, OneStep, 2088960, 0));
    std::vector<float> out(200, 0.0f);
    MixVoices(pool.voices.data(), out.data(), 100);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(out[2 * k], 1500.0f) << k;
    EXPECT_EQ(out[2 * 9], 4000.0f);
    EXPECT_EQ(out[2 * 10], 3968.75f);
    EXPECT_EQ(out[2 * 11], 3937.5f);
    EXPECT_EQ(out[2 * 12], 3906.25f);
    EXPECT_EQ(out[2 * 99], 1187.5f);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(out[2 * k + 1], 0.0f) << k;
    EXPECT_EQ(voice.sample, nullptr);
    EXPECT_EQ(PositionOf(voice), 0u);
    EXPECT_EQ(voice.tailFramesLeft, 38);

    std::vector<float> next(200, 0.0f);
    MixVoices(pool.voices.data(), next.data(), 100);
    EXPECT_EQ(next[0], 1156.25f);
    EXPECT_EQ(next[2 * 36], 31.25f);
    for (int k = 37; k < 100; ++k) EXPECT_EQ(next[2 * k], 0.0f) << k;
    EXPECT_EQ(voice.tailFramesLeft, 0);
}

// The gains of a tail are those in force at the end: the ramp's, written back, while one is
// under way; the targets' otherwise.
TEST(MixBoundary, ATailTakesTheGainsInForceWhenTheSampleEnds) {
    OwnedSample owned = MakeSample(std::vector<int16_t>(50, 1000));
    VoicePool pool;
    Voice& ramping = pool.Place(0, TriggeredVoice(owned.sample, OneStep, 1638400, 819200));
    Voice& steady = pool.Place(1, SteadyVoice(owned.sample, 0, OneStep, 4177920, 0));
    std::vector<float> out(2 * 60, 0.0f);
    MixVoices(pool.voices.data(), out.data(), 60);
    EXPECT_EQ(ramping.currentLeft, 640000);  // 50 x 1,638,400 / 128
    EXPECT_EQ(ramping.currentRight, 320000);
    EXPECT_EQ(ramping.tailLeft, 640000 * (1.0f / 4177920.0f));
    EXPECT_EQ(ramping.tailRight, 320000 * (1.0f / 4177920.0f));
    EXPECT_EQ(ramping.tailFramesLeft, 118);
    EXPECT_EQ(steady.tailLeft, Gain(4177920));
    EXPECT_EQ(steady.tailRight, 0.0f);
    EXPECT_EQ(steady.tailValue, 1000);
}

// A sample of length 0, or one without data, ends without a tail.
TEST(MixBoundary, ASampleWithoutFramesLeavesNoTail) {
    OwnedSample empty = MakeSample({});
    Sample noData{};
    VoicePool pool;
    Voice& first = pool.Place(0, SteadyVoice(empty.sample, 0, OneStep, 4177920, 4177920));
    Voice& second = pool.Place(1, SteadyVoice(noData, 0, OneStep, 4177920, 4177920));
    std::vector<float> out(2 * 10, 0.0f);
    MixVoices(pool.voices.data(), out.data(), 10);
    EXPECT_EQ(first.sample, nullptr);
    EXPECT_EQ(second.sample, nullptr);
    EXPECT_EQ(first.tailFramesLeft, 0);
    EXPECT_EQ(second.tailFramesLeft, 0);
    for (float value : out) EXPECT_EQ(value, 0.0f);
}

struct FramelessEndCase {
    std::string name;
    int32_t target;  // both targets; the current weights are 0
    bool withData;   // a sample of length 0 with its guard frames, or one without any data
};

// A slot whose tail is still under way (100 frames left: 1,024 at gains 0.5 and 0.25) plays a
// sample without frames, which ends at once and leaves no tail. The tail under way was mixed
// over the call's 10 frames before the voice, and it is not mixed a second time over them.
TEST(MixBoundary, ASampleWithoutFramesEndingUnderATailLeavesThatTailAsItWas) {
    const FramelessEndCase cases[] = {
        {"length 0 at weight 0", 0, true},
        {"length 0 with a ramp planned", 4177920, true},
        {"no data", 4177920, false},
    };
    for (const FramelessEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedSample empty = MakeSample({});
        Sample noData{};
        VoicePool pool;
        Voice& voice = pool.Place(
            0, TriggeredVoice(c.withData ? empty.sample : noData, OneStep, c.target, c.target));
        voice.tailValue = 1024;
        voice.tailLeft = 0.5f;
        voice.tailRight = 0.25f;
        voice.tailFramesLeft = 100;
        std::vector<float> out(2 * 10, 0.0f);
        MixVoices(pool.voices.data(), out.data(), 10);
        EXPECT_EQ(voice.sample, nullptr);
        EXPECT_EQ(voice.tailFramesLeft, 90);
        for (int k = 0; k < 10; ++k) {  // tail frames 28..37
            EXPECT_EQ(out[2 * k], 4.0f * static_cast<float>(99 - k)) << k;
            EXPECT_EQ(out[2 * k + 1], 2.0f * static_cast<float>(99 - k)) << k;
        }
    }
}

// A slot's tail comes first, then its voice sounding again; a second end on the slot replaces
// the tail under way.
TEST(MixBoundary, ASecondEndOnTheSlotReplacesTheTailUnderWay) {
    OwnedSample owned = MakeSample({0, 0, 0, 2000});
    VoicePool pool;
    Voice& voice = pool.Place(0, SteadyVoice(owned.sample, 0, OneStep, 4177920, 4177920));
    std::vector<float> out(2 * 8, 0.0f);
    MixVoices(pool.voices.data(), out.data(), 8);
    EXPECT_EQ(voice.tailFramesLeft, 124);
    voice.sample = &owned.sample;  // a new note on the idle voice: the tail stays
    std::vector<float> again(2 * 8, 0.0f);
    MixVoices(pool.voices.data(), again.data(), 8);
    // Frame 3: the old tail's frame 7 (2,000 x 120 / 128), then the sample's last frame.
    EXPECT_EQ(again[2 * 3], 1875.0f + 2000.0f);
    // Frame 4: the old tail's frame 8, then the new tail's frame 0.
    EXPECT_EQ(again[2 * 4], 1859.375f + 1984.375f);
    EXPECT_EQ(voice.tailFramesLeft, 124);
}

TEST(MixBoundary, TheLastFrameOfASampleWithoutLoopInterpolatesTowardsTheZeroGuard) {
    OwnedSample owned = MakeSample({1000, 2000});
    VoicePool pool;
    Voice& voice =
        pool.Place(0, SteadyVoice(owned.sample, Frames(1) + Half, OneStep, 255 * Unit, 0));
    const std::vector<float> left = MixAlone(voice, pool, 3);
    EXPECT_EQ(left[0], 1000.0f);
    // The tail of the last frame follows.
    EXPECT_EQ(left[1], Added(0.0f, 2000 * (Gain(255 * Unit) * 127 / 128)));
    EXPECT_EQ(voice.sample, nullptr);
}

TEST(MixBoundary, ASampleWithoutDataEndsAtOnceWithoutAnyRead) {
    Sample empty{};  // length 0, no data, like a loaded sample of length 0
    empty.loopMode = LoopNone;
    const Sample* samples[] = {&dummySample, &empty};
    for (const Sample* sample : samples) {
        VoicePool pool;
        Voice& voice = pool.Place(5, SteadyVoice(*sample, 0, OneStep, 100, 100));
        voice.currentLeft = 0;  // just triggered
        voice.currentRight = 0;
        float out[20] = {};
        MixVoices(pool.voices.data(), out, 10);
        EXPECT_EQ(voice.sample, nullptr);
        for (float value : out) EXPECT_EQ(value, 0.0f);
    }
}

struct StandingCase {
    const char* name;
    uint8_t loopMode;
    uint64_t position;
    int32_t backwards;
    bool ends;
    uint64_t expectedPosition;
    int32_t expectedBackwards;
};

class MixStandingOnBoundary : public testing::TestWithParam<StandingCase> {};

TEST_P(MixStandingOnBoundary, ACallOf0FramesStillHandlesTheBoundary) {
    const StandingCase& c = GetParam();
    OwnedSample owned = MakeSample(Ramp(8, 1, 1), c.loopMode, 2, 4);  // loop 2..6
    VoicePool pool;
    Voice voice = SteadyVoice(owned.sample, c.position, OneStep, 90, 90);
    voice.backwards = c.backwards;
    Voice& placed = pool.Place(0, voice);
    float out[2] = {};
    MixVoices(pool.voices.data(), out, 0);
    EXPECT_EQ(placed.sample, c.ends ? nullptr : &owned.sample);
    EXPECT_EQ(PositionOf(placed), c.expectedPosition);
    EXPECT_EQ(placed.backwards, c.expectedBackwards);
    EXPECT_EQ(out[0], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MixStandingOnBoundary,
    testing::Values(StandingCase{"NoLoopEnds", LoopNone, Frames(8), 0, true, 0, 0},
                    StandingCase{"ForwardWraps", LoopForward, Frames(6), 0, false, Frames(2), 0},
                    StandingCase{"PingPongAtTheEndTurnsBack", LoopPingPong, Frames(6), 0, false,
                                 Frames(6) - Epsilon, 1},
                    StandingCase{"PingPongAtTheStartTurnsForward", LoopPingPong, Frames(2), 1,
                                 false, Frames(2) - Epsilon, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MixBoundary, AForwardLoopOf3FramesAtAStepOf7AndAHalfLandsInsideAfterEachWrap) {
    // Frames 0..9, loop 4..6; each wrap subtracts the loop length as often as needed.
    const std::vector<int16_t> values = Ramp(10, 100, 100);
    OwnedSample owned = MakeSample(values, LoopForward, 4, 3);
    VoicePool pool;
    Voice& voice = pool.Place(0, SteadyVoice(owned.sample, 0, Frames(7) + Half, 255, 0));
    const std::vector<float> left = MixAlone(voice, pool, 4);
    // Frames read at 0, 4.5 (7.5 - 3), 6 (12 - 6), 4.5 (13.5 - 9).
    const double read[4] = {100, 550, 700, 550};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(left[k], Added(0.0f, read[k] * Gain(255))) << k;
    EXPECT_EQ(PositionOf(voice), Frames(6));  // 12 - 6
}

struct MirrorCase {
    const char* name;
    uint32_t loopStart;
    uint32_t loopLength;
    uint64_t position;
    int32_t backwards;
    uint64_t step;
    uint64_t expectedPosition;
    int32_t expectedBackwards;
};

class MixPingPong : public testing::TestWithParam<MirrorCase> {};

TEST_P(MixPingPong, OneFrameLaterThePositionIsMirroredIntoTheLoop) {
    const MirrorCase& c = GetParam();
    OwnedSample owned =
        MakeSample(std::vector<int16_t>(300, 5), LoopPingPong, c.loopStart, c.loopLength);
    VoicePool pool;
    Voice voice = SteadyVoice(owned.sample, c.position, c.step, 10, 10);
    voice.backwards = c.backwards;
    Voice& placed = pool.Place(0, voice);
    float out[2] = {};
    MixVoices(pool.voices.data(), out, 1);
    EXPECT_EQ(PositionOf(placed), c.expectedPosition);
    EXPECT_EQ(placed.backwards, c.expectedBackwards);
    EXPECT_EQ(placed.sample, &owned.sample);
}

INSTANTIATE_TEST_SUITE_P(
    Mirrors, MixPingPong,
    testing::Values(
        // Loop 100..200: forwards to 200.25 goes on backwards from 199.75 - epsilon.
        MirrorCase{"PastTheEnd", 100, 100, Frames(199) + 3 * Quarter, 0, Half,
                   Frames(199) + 3 * Quarter - Epsilon, 1},
        // Backwards to 99.5 goes on forwards from 100.5 - epsilon.
        MirrorCase{"PastTheStart", 100, 100, Frames(100) + Quarter, 1, 3 * Quarter,
                   Frames(100) + Half - Epsilon, 0},
        // Loop 2..5 at a step of 8.25 from 4: 12.25, then -2.25 - e, 6.25, 3.75 - e.
        MirrorCase{"StepLongerThanTheLoop", 2, 3, Frames(4), 0, Frames(8) + Quarter,
                   Frames(3) + 3 * Quarter - Epsilon, 1},
        // From 4 at 100.25 to 104.25: 17 reflections pairs later forwards from 2.25.
        MirrorCase{"StepOf33LoopLengths", 2, 3, Frames(4), 0, Frames(100) + Quarter,
                   Frames(2) + Quarter, 0},
        // The same distance backwards: from 2.75 down to -97.5 in a loop of 2..5.
        MirrorCase{"StepOf33LoopLengthsBackwards", 2, 3, Frames(2) + 3 * Quarter, 1,
                   Frames(100) + Quarter, Frames(4) + Half, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MixBoundary, AMirrorAtALoopStartOf0ReadsFrame0AndRunsToTheSampleLength) {
    // Ping-pong loop 0..4 in a sample of 10 frames.
    const std::vector<int16_t> values = Ramp(10, 1000, 1000);
    OwnedSample owned = MakeSample(values, LoopPingPong, 0, 4);
    VoicePool pool;
    Voice voice = SteadyVoice(owned.sample, Frames(1), OneStep, 255, 0);
    voice.backwards = 1;
    Voice& placed = pool.Place(0, voice);
    const std::vector<float> left = MixAlone(placed, pool, 3);
    // Frame 0 reads at 1 and ends on 0: mirrored to -epsilon, forwards. Frame 1 would read
    // before the data and reads frame 0; frame 2 reads at 1 - 2 epsilon.
    EXPECT_EQ(left[0], Added(0.0f, 2000 * Gain(255)));
    EXPECT_EQ(left[1], Added(0.0f, 1000 * Gain(255)));
    const double nearlyOne = 2147483647.0 / 2147483648.0;
    EXPECT_EQ(left[2], Added(0.0f, (1000 + 1000 * nearlyOne) * Gain(255)));
    EXPECT_EQ(PositionOf(placed), Frames(2) - 2 * Epsilon);
    EXPECT_EQ(placed.backwards, 0);
    // The integer part of -epsilon lies beyond the loop end, so that chunk ran to the
    // sample's length, 10: 11 frames from -epsilon, ending on 11 - 2 epsilon, mirrored to
    // -3 + epsilon and again to 3 - 2 epsilon.
    MixAlone(placed, pool, 9);
    EXPECT_EQ(PositionOf(placed), Frames(3) - 2 * Epsilon);
    EXPECT_EQ(placed.backwards, 0);
}

TEST(MixBoundary, ABackwardFrameThatWouldReadBeforeTheDataReadsFrame0) {
    // Backwards from 2 + 3e at 1 + e: the frames read at 2 + 3e, 1 + e and -e.
    OwnedSample owned = MakeSample({3000, -3000, 500, 0, 0, 0}, LoopPingPong, 0, 4);
    VoicePool pool;
    Voice voice = SteadyVoice(owned.sample, Frames(2) + 3, OneStep + 1, 255, 0);
    voice.backwards = 1;
    Voice& placed = pool.Place(0, voice);
    const std::vector<float> left = MixAlone(placed, pool, 3);
    EXPECT_EQ(left[2], Added(0.0f, 3000 * Gain(255)));
    // It ended at -1 - 3e and was mirrored to 1 + 2e.
    EXPECT_EQ(PositionOf(placed), Frames(1) + 2 * Epsilon);
    EXPECT_EQ(placed.backwards, 0);
}

struct ShortCase {
    const char* name;
    uint8_t loopMode;
    uint32_t loopStart;
    uint32_t loopLength;
    uint64_t expectedPosition;
    int32_t expectedBackwards;
};

class MixShortOfTheBoundary : public testing::TestWithParam<ShortCase> {};

// From 1 - e at a step of 1 + e the loop end 4 is 3 frames away, but clearing the lowest
// bit before each advance leaves the position at 4 - e after them. The boundary is handled
// all the same.
TEST_P(MixShortOfTheBoundary, TheBoundaryIsHandledAFewEpsilonShort) {
    const ShortCase& c = GetParam();
    OwnedSample owned = MakeSample(Ramp(8, 1, 1), c.loopMode, c.loopStart, c.loopLength);
    VoicePool pool;
    Voice& voice = pool.Place(0, SteadyVoice(owned.sample, Frames(1) - 1, OneStep + 1, 9, 9));
    float out[6] = {};
    MixVoices(pool.voices.data(), out, 3);
    EXPECT_EQ(PositionOf(voice), c.expectedPosition);
    EXPECT_EQ(voice.backwards, c.expectedBackwards);
}

INSTANTIATE_TEST_SUITE_P(Modes, MixShortOfTheBoundary,
                         testing::Values(
                             // 3 - 3 = 0: just before the loop start.
                             ShortCase{"ForwardLoopFrom1", LoopForward, 1, 3, Frames(1) - 1, 0},
                             // 3 - 4 wraps around to 0xFFFFFFFF, which is past the end: it lands at
                             // 0xFFFFFFFF modulo 4 = 3.
                             ShortCase{"ForwardLoopFrom0", LoopForward, 0, 4, Frames(4) - 1, 0},
                             // 8 - (4 - e) - e = 4, backwards.
                             ShortCase{"PingPong", LoopPingPong, 0, 4, Frames(4), 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OutsideCase {
    const char* name;
    uint8_t loopMode;
    uint64_t position;
    int32_t backwards;
};

class MixOutsideTheLoop : public testing::TestWithParam<OutsideCase> {};

// Positions the sequencer never leaves; a voice in one is handled at its boundary at once
// instead of being mixed on outside its data.
TEST_P(MixOutsideTheLoop, NeverReadsOutsideTheData) {
    const OutsideCase& c = GetParam();
    OwnedSample owned = MakeSample(Ramp(16, 1, 1), c.loopMode, 4, 4);
    VoicePool pool;
    Voice voice = SteadyVoice(owned.sample, c.position, Frames(3), 50, 50);
    voice.backwards = c.backwards;
    Voice& placed = pool.Place(0, voice);
    std::vector<float> out(2 * 884, 0.0f);
    MixVoices(pool.voices.data(), out.data(), 884);
    if (placed.sample != nullptr) {
        const uint32_t frame = placed.position;
        EXPECT_TRUE(frame >= 3 && frame <= 8) << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, MixOutsideTheLoop,
    testing::Values(OutsideCase{"NoLoopPastTheEnd", LoopNone, Frames(40), 0},
                    OutsideCase{"ForwardPastTheEnd", LoopForward, Frames(8) + Half, 0},
                    OutsideCase{"PingPongPastTheEnd", LoopPingPong, Frames(8) + Half, 0},
                    OutsideCase{"PingPongBeforeTheStart", LoopPingPong, Frames(1), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MixBoundary, ABoundaryFarAwayStillStopsAVoiceFastEnoughToReachIt) {
    // 2^24 + 16 frames without a loop, at 20,000 frames per output frame: one call of 884
    // frames would run 17.7 million frames, past the end of the data.
    const uint32_t length = (1u << 24) + 16;
    OwnedSample owned = MakeSample(std::vector<int16_t>(length, 1));
    VoicePool pool;
    Voice& voice = pool.Place(0, SteadyVoice(owned.sample, 0, Frames(20000), 255, 255));
    std::vector<float> out(2 * 884, 0.0f);
    MixVoices(pool.voices.data(), out.data(), 884);
    EXPECT_EQ(voice.sample, nullptr);
    EXPECT_EQ(out[2 * 838], Added(0.0f, Gain(255)));  // frame 838 reads 16,760,000
    // The tail of the last frame (1) follows.
    EXPECT_EQ(out[2 * 839], Added(0.0f, Gain(255) * 127 / 128));
}

}  // namespace
}  // namespace qor
