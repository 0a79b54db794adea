// Volume and panning envelopes, the key-off fade-out and the instrument's auto-vibrato.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/sequencer/auto_vibrato.h"
#include "player/sequencer/channel_state.h"
#include "player/sequencer/envelopes.h"

namespace qor {
namespace {

// The tests fill this by position, so the field order is part of each case: {points, type, 1, 0,
// 1} means sustain on point 1 and a loop from point 0 to point 1. Exchanging two of the byte
// fields would still compile and quietly change what the cases mean.
struct Envelope {
    std::vector<EnvelopePoint> points;
    uint8_t type = EnvelopeOn;
    uint8_t sustain = 0;
    uint8_t loopStart = 0;
    uint8_t loopEnd = 0;
    int pointCount = -1;  // the number of points unless set
};

// Steps the channel's volume envelope fields in place. It does not look at volEnvDone, so a caller
// that wants a finished envelope left alone has to check the flag first, as Outputs does.
void Step(Channel& channel, const Envelope& envelope) {
    // A set pointCount may be larger than the vector, as with 40 for twelve points. The count is
    // narrowed to 8 bits below, so test values have to stay under 256.
    const int count =
        envelope.pointCount < 0 ? static_cast<int>(envelope.points.size()) : envelope.pointCount;
    // The loop's end is passed before its start. Both are uint8_t, so exchanging them would
    // compile and reverse the loop.
    StepEnvelope(channel, channel.volEnvPoint, channel.volEnvTick, envelope.type,
                 static_cast<uint8_t>(count), envelope.points.data(), envelope.loopEnd,
                 envelope.loopStart, envelope.sustain, channel.volEnvOutput, channel.volEnvValue,
                 channel.volEnvDone, channel.volEnvStep, UpdateVolume);
}

// Outputs of the volume envelope on ticks 0.. of a note, stepping only while not done as
// the sequencer does; releaseTick is the first tick with the key released (-1: never).
std::vector<int32_t> Outputs(Channel& channel, const Envelope& envelope, int ticks,
                             int releaseTick = -1) {
    std::vector<int32_t> outputs;
    for (int tick = 0; tick < ticks; ++tick) {
        // The key is released before this tick's step, so the step on releaseTick already sees it.
        if (tick == releaseTick) channel.keyReleased = 1;
        // Once the envelope is done the old output is recorded again, which is why the expected
        // lists of finished envelopes end in repeated values.
        if (!channel.volEnvDone) Step(channel, envelope);
        outputs.push_back(channel.volEnvOutput);
    }
    return outputs;
}

// Zero-filling first gives a defined value to any field the reset leaves alone. The tests build on
// the state that results: envelopes not done, a fade-out level of 65536 and a panning envelope
// output of 32.
Channel NoteStart() {
    Channel channel{};
    ResetChannelNote(channel, dummySample);
    return channel;
}

using Levels = std::vector<int32_t>;

TEST(StepEnvelope, FallingLineFollowsTheTruncatedStepThenEnds) {
    Channel channel = NoteStart();
    const Envelope envelope{{{0, 64}, {10, 0}}};
    // Values are 16.16 fixed point and the output is the whole part. One step gives 4194304 -
    // 419430 = 3774874, which is 57.6 and reads as 57.
    const Levels expected{64, 57, 51, 44, 38, 32, 25, 19, 12, 6};
    for (int tick = 0; tick < 10; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        // With the flags cleared before each step, the bit checked below must come from that step
        // and not from the note's reset.
        channel.updateFlags = 0;
        Step(channel, envelope);
        EXPECT_EQ(channel.volEnvOutput, expected[tick]);
        // (0 - 64) * 65536 / 10 is -419430.4, cut towards zero. After five steps the value is
        // 2097154, just above 32 * 65536; a step of -419431 would leave 2097149 and read as 31.
        EXPECT_EQ(channel.volEnvStep, -419430);
        EXPECT_EQ(channel.volEnvDone, 0);
        EXPECT_EQ(channel.updateFlags, UpdateVolume);
    }
    // The eleventh step runs with the tick at 10, the x of the last point, so it takes that
    // point's value and sets done.
    Step(channel, envelope);
    EXPECT_EQ(channel.volEnvOutput, 0);
    EXPECT_EQ(channel.volEnvDone, 1);
    EXPECT_EQ(channel.volEnvTick, 10);  // the last point does not advance the tick
}

// One point: its value at once and done, on any tick; tick, point and value stay.
TEST(StepEnvelope, OnePointIsItsValueAtOnceAndDone) {
    const uint8_t types[] = {EnvelopeOn, EnvelopeOn | EnvelopeSustain | EnvelopeLoop};
    for (uint8_t type : types) {
        for (uint16_t x : {0, 5}) {
            SCOPED_TRACE(testing::Message() << "type " << int{type} << " x " << x);
            Channel channel = NoteStart();
            // Tick 3 matches neither x, so the result cannot come from arriving at the point. The
            // stored value of 7 would show as output 7 if the step derived its output from it.
            channel.volEnvTick = 3;
            channel.volEnvValue = 7 << 16;
            channel.updateFlags = 0;
            Step(channel, Envelope{{{x, 40}}, type});
            EXPECT_EQ(channel.volEnvOutput, 40);
            EXPECT_EQ(channel.volEnvDone, 1);
            EXPECT_EQ(channel.updateFlags, UpdateVolume);
            EXPECT_EQ(channel.volEnvTick, 3);
            EXPECT_EQ(channel.volEnvPoint, 0);
            EXPECT_EQ(channel.volEnvValue, 7 << 16);
        }
    }
}

// Both slopes are whole numbers, +16 and then -8 a tick, so no rounding enters the lists below.
// Because they differ, a step on the wrong segment shows at once.
const std::vector<EnvelopePoint> RiseAndFall{{0, 0}, {4, 64}, {8, 32}};

TEST(StepEnvelope, HeldKeyStaysOnTheSustainPoint) {
    Channel channel = NoteStart();
    const Envelope envelope{RiseAndFall, EnvelopeOn | EnvelopeSustain, 1};
    EXPECT_EQ(Outputs(channel, envelope, 10), (Levels{0, 16, 32, 48, 64, 64, 64, 64, 64, 64}));
    // The position is frozen at the point's x during the hold, so the length of the hold has no
    // effect on the segment that follows a release.
    EXPECT_EQ(channel.volEnvTick, 4);
    EXPECT_EQ(channel.volEnvPoint, 1);
}

TEST(StepEnvelope, ReleaseLeavesTheSustainPointFromTheNextTick) {
    Channel channel = NoteStart();
    const Envelope envelope{RiseAndFall, EnvelopeOn | EnvelopeSustain, 1};
    // The step on tick 7 still gives 64 but moves on to the falling segment, so 56 follows on tick
    // 8. The last point is met on tick 11, and tick 12 repeats its 32.
    EXPECT_EQ(Outputs(channel, envelope, 13, 7),
              (Levels{0, 16, 32, 48, 64, 64, 64, 64, 56, 48, 40, 32, 32}));
    EXPECT_EQ(channel.volEnvDone, 1);
}

TEST(StepEnvelope, SustainIsIgnoredWithoutItsTypeBit) {
    Channel channel = NoteStart();
    // The sustain index is 1, as in the held case, but without EnvelopeSustain it has no effect
    // and the line runs through to 32.
    const Envelope envelope{RiseAndFall, EnvelopeOn, 1};
    EXPECT_EQ(Outputs(channel, envelope, 10), (Levels{0, 16, 32, 48, 64, 56, 48, 40, 32, 32}));
}

TEST(StepEnvelope, LoopEndOnTheSustainPointIsTakenBeforeTheHold) {
    Channel channel = NoteStart();
    const Envelope envelope{RiseAndFall, EnvelopeOn | EnvelopeSustain | EnvelopeLoop, 1, 0, 1};
    // Arriving at point 1 on tick 4 jumps to point 0 within the same step, so 0 is put out where
    // 64 would be. The cycle is four ticks long and never gets to hold.
    EXPECT_EQ(Outputs(channel, envelope, 10), (Levels{0, 16, 32, 48, 0, 16, 32, 48, 0, 16}));
}

TEST(StepEnvelope, LoopOfTheSustainPointAloneHolds) {
    Channel channel = NoteStart();
    // The loop starts and ends on the sustain point. Unlike the loop back to point 0 above, it
    // does not carry the position away, and the held key keeps the output at 64.
    const Envelope envelope{RiseAndFall, EnvelopeOn | EnvelopeSustain | EnvelopeLoop, 1, 1, 1};
    EXPECT_EQ(Outputs(channel, envelope, 8), (Levels{0, 16, 32, 48, 64, 64, 64, 64}));
}

TEST(StepEnvelope, LoopStartEqualToLoopEndHasNoEffect) {
    Channel looped = NoteStart();
    Channel plain = NoteStart();
    // Without the sustain bit, a loop from point 1 to itself must not trap the envelope there: it
    // passes the point and ends like the plain one.
    const Envelope loop{RiseAndFall, EnvelopeOn | EnvelopeLoop, 0, 1, 1};
    const Envelope none{RiseAndFall, EnvelopeOn};
    EXPECT_EQ(Outputs(looped, loop, 12), Outputs(plain, none, 12));
    EXPECT_EQ(looped.volEnvDone, 1);
}

TEST(StepEnvelope, LoopEndOnTheLastPointNeverEnds) {
    Channel channel = NoteStart();
    const Envelope envelope{RiseAndFall, EnvelopeOn | EnvelopeLoop, 0, 0, 2};
    const Levels outputs = Outputs(channel, envelope, 20);
    // The last point is due on tick 8, where its 32 would end the envelope. The loop is taken
    // first, so tick 8 gives the 0 of point 0 and the cycle lasts eight ticks.
    EXPECT_EQ(outputs, (Levels{0,  16, 32, 48, 64, 56, 48, 40, 0,  16,
                               32, 48, 64, 56, 48, 40, 0,  16, 32, 48}));
    EXPECT_EQ(channel.volEnvDone, 0);
}

TEST(StepEnvelope, SecondOfTwoPointsOnOneTickIsNeverReached) {
    Channel channel = NoteStart();
    // Point 1 is met on tick 5 and the tick then moves to 6, past the x of point 2. The
    // zero-length segment leaves the value at 32, even after tick 10, where the last point lies.
    const Envelope envelope{{{0, 64}, {5, 32}, {5, 0}, {10, 0}}};
    const Levels outputs = Outputs(channel, envelope, 40);
    EXPECT_EQ(Levels(outputs.begin(), outputs.begin() + 7), (Levels{64, 57, 51, 44, 38, 32, 32}));
    EXPECT_EQ(outputs.back(), 32);
    EXPECT_EQ(channel.volEnvDone, 0);
}

TEST(StepEnvelope, BeforeALateFirstPointTheOldValueStays) {
    const Envelope envelope{{{3, 64}, {6, 0}}};
    Channel fresh = NoteStart();
    // Until tick 3 the step is 0 and the output comes from the stored value, which is 0 on a fresh
    // channel. Arriving at the first point then replaces it.
    EXPECT_EQ(Outputs(fresh, envelope, 4), (Levels{0, 0, 0, 64}));
    Channel reused = NoteStart();
    reused.volEnvValue = 20 << 16;  // left by the previous note
    EXPECT_EQ(Outputs(reused, envelope, 4), (Levels{20, 20, 20, 64}));
}

TEST(StepEnvelope, PointValuesAbove64AreHeardAs64) {
    Channel channel = NoteStart();
    const Envelope envelope{{{0, 100}, {4, 200}, {8, 0}}};
    // Point values are limited before the slope is worked out, not just at the output. The last
    // segment falls by (0 - 64) / 4 = -16 a tick; a slope taken from 200 would read 64, 64, 50, 0
    // instead of 48, 32, 16, 0.
    EXPECT_EQ(Outputs(channel, envelope, 10), (Levels{64, 64, 64, 64, 64, 48, 32, 16, 0, 0}));
}

// A point whose x lies before its predecessor's is never arrived at, so the step of that
// segment runs on for ever: the value rises (first case) or falls (second) to its bound.
TEST(StepEnvelope, ValueOfABackwardSegmentStaysWithinRange) {
    // Both differences are negative in the first case: (0 - 64) / (5 - 10) is +12.8 a tick, so the
    // value climbs although the next point is lower. The second case gives -12.8.
    const std::vector<EnvelopePoint> cases[] = {
        {{0, 32}, {10, 64}, {5, 0}},
        {{0, 32}, {10, 0}, {5, 64}},
    };
    for (const std::vector<EnvelopePoint>& points : cases) {
        SCOPED_TRACE(testing::Message() << "second point value " << points[1].y);
        Channel channel = NoteStart();
        const Envelope envelope{points};
        // Without a bound, adding 12.8 * 65536 a tick would overflow 32 bits after about 2,555
        // steps, so 200000 steps go far beyond that.
        for (int tick = 0; tick < 200000; ++tick) Step(channel, envelope);
        EXPECT_EQ(channel.volEnvValue, points[1].y == 64 ? 64 << 16 : 0);
        EXPECT_EQ(channel.volEnvOutput, points[1].y);
        EXPECT_EQ(channel.volEnvDone, 0);
    }
}

TEST(StepEnvelope, IndicesPastTheStoredPointsAreNeverRead) {
    std::vector<EnvelopePoint> twelve;
    // The points lie on x 0 to 11 with values switching between 0 and 64. The vector holds exactly
    // the limit, so reading one point more would leave its storage.
    for (uint16_t i = 0; i < EnvelopePointLimit; ++i) twelve.push_back({i, uint16_t(i % 2 * 64)});
    {
        SCOPED_TRACE("point count above 12: the twelfth point is the last");
        Channel channel = NoteStart();
        Envelope envelope{twelve};
        // With the count taken as given, point 11 would not be the last and the envelope would
        // look for points up to index 39.
        envelope.pointCount = 40;
        Outputs(channel, envelope, 30);
        EXPECT_EQ(channel.volEnvDone, 1);
        EXPECT_EQ(channel.volEnvPoint, EnvelopePointLimit - 1);
    }
    {
        SCOPED_TRACE("loop start past the points: the loop is not taken");
        Channel channel = NoteStart();
        // The loop ends on point 3 and its start of 200 names no point. The jump is dropped and
        // the envelope runs on to its last point, well within 30 ticks.
        Envelope envelope{twelve, EnvelopeOn | EnvelopeLoop, 0, 200, 3};
        Outputs(channel, envelope, 30);
        EXPECT_EQ(channel.volEnvDone, 1);
    }
    {
        SCOPED_TRACE("a point index outside the points only moves the value");
        // The indices lie just below the first point, just past the last one, and at the top of
        // the 8-bit range. In each case 10 plus a step of 1 gives 11, and the index is not
        // corrected.
        for (int32_t point : {-1, 12, 255}) {
            Channel channel = NoteStart();
            channel.volEnvPoint = point;
            channel.volEnvValue = 10 << 16;
            channel.volEnvStep = 1 << 16;
            Step(channel, Envelope{twelve});
            EXPECT_EQ(channel.volEnvOutput, 11);
            EXPECT_EQ(channel.volEnvPoint, point);
        }
    }
}

// The volume falls by 6.4 a tick and the panning rises by 16, so the two outputs cannot be
// mistaken for one another.
Instrument EnvelopedInstrument() {
    Instrument instrument{};
    instrument.volumeType = EnvelopeOn;
    instrument.volumePointCount = 2;
    instrument.volumeEnvelope[0] = {0, 64};
    instrument.volumeEnvelope[1] = {10, 0};
    instrument.panningType = EnvelopeOn;
    instrument.panningPointCount = 2;
    instrument.panningEnvelope[0] = {0, 0};
    instrument.panningEnvelope[1] = {4, 64};
    return instrument;
}

TEST(StepEnvelopes, StepsBothEnvelopesWithTheirOwnUpdateBits) {
    const Instrument instrument = EnvelopedInstrument();
    Channel channel = NoteStart();
    channel.updateFlags = 0;
    StepEnvelopes(channel, instrument);
    // The first call puts out the starting points, 64 and 0; the second adds one step to each,
    // giving 57 and 16.
    StepEnvelopes(channel, instrument);
    EXPECT_EQ(channel.volEnvOutput, 57);
    EXPECT_EQ(channel.panEnvOutput, 16);
    EXPECT_EQ(channel.updateFlags, UpdateVolume | UpdatePanning);
}

TEST(StepEnvelopes, FinishedEnvelopesAreNotStepped) {
    const Instrument instrument = EnvelopedInstrument();
    Channel channel = NoteStart();
    // The flags are set by hand while the ticks are still 0, so an unwanted step would show both
    // in a tick and in the update bits.
    channel.volEnvDone = 1;
    channel.panEnvDone = 1;
    channel.updateFlags = 0;
    StepEnvelopes(channel, instrument);
    EXPECT_EQ(channel.volEnvTick, 0);
    EXPECT_EQ(channel.panEnvTick, 0);
    EXPECT_EQ(channel.updateFlags, 0);
}

// A key-off without a volume envelope silences through the channel volume; the envelope
// output is never touched, and a released note without an envelope is not silenced again.
TEST(KeyOff, ReleasesTheKeyAndSilencesOnlyWithoutAVolumeEnvelope) {
    // The volume and the flags are those expected right after KeyOff, before StepEnvelopes runs.
    struct Case {
        uint8_t volumeType;
        int32_t volume;
        uint8_t updateFlags;
    };
    const Case cases[] = {
        {0, 0, UpdateVolume},
        {EnvelopeSustain | EnvelopeLoop, 0, UpdateVolume},  // the envelope's on bit is clear
        {EnvelopeOn, 40, 0},  // the envelope runs on past its sustain instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int{c.volumeType});
        Instrument instrument = EnvelopedInstrument();
        instrument.volumeType = c.volumeType;
        Channel channel = NoteStart();
        channel.volume = 40;
        channel.volEnvOutput = 50;
        channel.updateFlags = 0;
        KeyOff(channel, instrument);
        EXPECT_EQ(channel.keyReleased, 1);
        EXPECT_EQ(channel.volume, c.volume);
        EXPECT_EQ(channel.volEnvOutput, 50);
        EXPECT_EQ(channel.updateFlags, c.updateFlags);
        // A new volume after the key-off shows that StepEnvelopes does not silence the released
        // note a second time. An envelope that is on makes its first step here and replaces the 50
        // with its first point's 64.
        channel.volume = 30;
        StepEnvelopes(channel, instrument);
        EXPECT_EQ(channel.volume, 30);
        EXPECT_EQ(channel.volEnvOutput, c.volumeType == EnvelopeOn ? 64 : 50);
    }
}

TEST(StepEnvelopes, PanningEnvelopeOffLeavesTheCentre) {
    Instrument instrument = EnvelopedInstrument();
    // The sustain and loop bits alone do not turn the envelope on, so the output keeps the 32 set
    // when the note was reset.
    instrument.panningType = EnvelopeSustain | EnvelopeLoop;
    Channel channel = NoteStart();
    StepEnvelopes(channel, instrument);
    EXPECT_EQ(channel.panEnvOutput, 32);
    EXPECT_EQ(channel.panEnvTick, 0);
}

TEST(ApplyFadeout, FileValue4096EmptiesTheLevelInEightTicks) {
    Instrument instrument{};
    // The instrument holds twice the file's value, 8192 for 4096, and 65536 / 8192 is 8 ticks.
    instrument.fadeout = 8192;
    Channel channel = NoteStart();
    channel.keyReleased = 1;
    for (int tick = 1; tick <= 8; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        channel.updateFlags = 0;
        ApplyFadeout(channel, instrument);
        EXPECT_EQ(channel.fadeoutVolume, 65536 - 8192 * tick);
        EXPECT_EQ(channel.updateFlags, UpdateVolume);
    }
    ApplyFadeout(channel, instrument);
    EXPECT_EQ(channel.fadeoutVolume, 0);
}

TEST(ApplyFadeout, StopsAtZero) {
    Instrument instrument{};
    instrument.fadeout = 65534;
    Channel channel = NoteStart();
    channel.keyReleased = 1;
    ApplyFadeout(channel, instrument);
    EXPECT_EQ(channel.fadeoutVolume, 2);
    // Taking 65534 from the remaining 2 would go below zero, so the level is held at 0.
    ApplyFadeout(channel, instrument);
    EXPECT_EQ(channel.fadeoutVolume, 0);
}

TEST(ApplyFadeout, HeldKeyKeepsTheFullLevel) {
    Instrument instrument{};
    instrument.fadeout = 8192;
    Channel channel = NoteStart();
    channel.updateFlags = 0;
    ApplyFadeout(channel, instrument);
    EXPECT_EQ(channel.fadeoutVolume, 65536);
    EXPECT_EQ(channel.updateFlags, 0);
}

// The defaults give a sweep of 0, which applies the full depth from the first step, and a rate of
// 0, which leaves the phase where the test put it.
Instrument Vibrato(uint8_t type, uint8_t depth, uint8_t sweep = 0, uint8_t rate = 0) {
    Instrument instrument{};
    instrument.vibratoType = type;
    instrument.vibratoDepth = depth;
    instrument.vibratoSweep = sweep;
    instrument.vibratoRate = rate;
    return instrument;
}

// The period delta one step adds at the given phase, with depth 64 the waveform itself.
int32_t Wave(uint8_t type, int32_t phase, uint8_t depth = 64) {
    // A new channel for each call is needed because the step adds to periodDelta and moves the
    // phase; a reused one would mix the results.
    Channel channel = NoteStart();
    channel.autoVibratoPhase = phase;
    ApplyAutoVibrato(channel, Vibrato(type, depth));
    return channel.periodDelta;
}

TEST(ApplyAutoVibrato, Waveforms) {
    struct Case {
        uint8_t type;
        int32_t phase;
        int32_t wave;
    };
    // The ramps are half the phase distance, rounded down: falling at 127 is -63.5 and gives -64,
    // and rising at 129 is (129 - 256) / 2 = -63.5, also -64.
    const Case cases[] = {
        {0, 0, 0},   {0, 16, 24},     {0, 32, 45},   {0, 64, 64},   {0, 96, 45},   // sine
        {0, 128, 0}, {0, 192, -64},   {0, 224, -45},                               // sine
        {1, 0, 64},  {1, 127, 64},    {1, 128, -64}, {1, 255, -64},                // square
        {2, 0, 0},   {2, 1, -1},      {2, 127, -64}, {2, 128, 64},  {2, 255, 0},   // falling
        {3, 0, 0},   {3, 1, 0},       {3, 128, 64},  {3, 129, -64}, {3, 255, -1},  // rising
        {4, 64, 64}, {255, 192, -64},  // types the format does not define: sine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int{c.type} << " phase " << c.phase);
        EXPECT_EQ(Wave(c.type, c.phase), c.wave);
    }
}

TEST(ApplyAutoVibrato, SmallDepthsRoundTowardsMinusInfinity) {
    EXPECT_EQ(Wave(1, 0, 1), 1);
    EXPECT_EQ(Wave(1, 128, 1), -1);
    // The wave here is -1, and -1 * 1 / 64 rounds down to -1 rather than 0. The other cases divide
    // evenly, for example 64 * 8 / 64 = 8.
    EXPECT_EQ(Wave(2, 1, 1), -1);
    EXPECT_EQ(Wave(0, 64, 8), 8);
}

TEST(ApplyAutoVibrato, SweepGrowsTheDepthOverItsTicks) {
    for (uint8_t sweep : {uint8_t{0}, uint8_t{4}}) {
        SCOPED_TRACE(testing::Message() << "sweep " << int{sweep});
        const Instrument instrument = Vibrato(0, 8, sweep);
        Channel channel = NoteStart();
        channel.autoVibratoPhase = 64;
        Levels deltas;
        for (int tick = 0; tick < 6; ++tick) {
            // The step adds to the delta, so it is cleared to read each tick's share alone.
            channel.periodDelta = 0;
            ApplyAutoVibrato(channel, instrument);
            deltas.push_back(channel.periodDelta);
        }
        // At the sine's peak of 64 the delta equals the current depth: 8 * n / 4 for step n, which
        // is 0, 2, 4, 6 and then 8. The sweep counter stops at 4, so the depth grows no further.
        const Levels expected = sweep == 0 ? Levels{8, 8, 8, 8, 8, 8} : Levels{0, 2, 4, 6, 8, 8};
        EXPECT_EQ(deltas, expected);
        EXPECT_EQ(channel.autoVibratoSweep, sweep);
    }
}

TEST(ApplyAutoVibrato, PhaseAdvancesByTheRateAndWraps) {
    const Instrument instrument = Vibrato(0, 0, 0, 10);
    Channel channel = NoteStart();
    channel.autoVibratoPhase = 240;
    ApplyAutoVibrato(channel, instrument);
    EXPECT_EQ(channel.autoVibratoPhase, 250);
    // 250 + 10 is 260, which wraps at 256 to 4.
    ApplyAutoVibrato(channel, instrument);
    EXPECT_EQ(channel.autoVibratoPhase, 4);
}

TEST(ApplyAutoVibrato, AddsToTheEffectsDeltaAndAlwaysAsksForTheFrequency) {
    Channel channel = NoteStart();
    channel.updateFlags = 0;
    channel.periodDelta = -44;
    // A depth of 0 adds nothing, yet the frequency bit is still set. The square wave then adds 64
    // to -44, giving 20.
    ApplyAutoVibrato(channel, Vibrato(0, 0));
    EXPECT_EQ(channel.periodDelta, -44);
    EXPECT_EQ(channel.updateFlags, UpdateFrequency);
    ApplyAutoVibrato(channel, Vibrato(1, 64));
    EXPECT_EQ(channel.periodDelta, 20);
}

}  // namespace
}  // namespace qor
