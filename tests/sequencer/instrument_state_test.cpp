// The instrument's own motion as rows drive it: envelopes with sustain and loop, key-off
// and fade-out, the envelope position effect, auto-vibrato, and the panning envelope's reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sequencer/sequencer_fixture.h"
#include "tests/support/xm_envelope.h"

namespace qor {
namespace {

using namespace sequencer_test;

// The line falls 6.4 a tick and the output drops the fraction: 57.6 gives 57, 51.2 gives 51, and
// tick 10 is the first at 0. The voice volume test and the Lxx test both take their expected
// values from these two points, so a change here changes both tables.
XmInstrument FallingEnvelope() {
    XmInstrument instrument = PlainInstrument();
    instrument.volumeEnvelope = Envelope({{0, 64}, {10, 0}}, EnvelopeOn);
    return instrument;
}

// The length of outputs also sets how many ticks a case runs, so a table may go on past the rows
// listed.
struct EnvelopeCase {
    std::string name;
    XmEnvelope envelope;
    std::vector<XmCell> rows;
    Values outputs;  // volume envelope output after each tick, six ticks a row
};

// In the sustain cases the key-off falls on tick 6, which still gives 32; the fall to 24 shows one
// tick later. In the loop case the arrival at x 4 jumps back to point 1 within the same tick, so
// tick 4 gives 64 and the 32 of the last point is never put out.
TEST(InstrumentState, VolumeEnvelopesThroughRows) {
    const EnvelopeCase cases[] = {
        {"a falling line",
         Envelope({{0, 64}, {10, 0}}, EnvelopeOn),
         {NoteCell(C4)},
         {64, 57, 51, 44, 38, 32, 25, 19, 12, 6, 0, 0}},
        {"held at the sustain point until the key-off",
         Envelope({{0, 64}, {4, 32}, {8, 0}}, EnvelopeOn | EnvelopeSustain, 1),
         {NoteCell(C4), NoteCell(StoredKeyOff, 0)},
         {64, 56, 48, 40, 32, 32, 32, 24, 16, 8, 0, 0}},
        {"K00 releases the sustain like a key-off note",
         Envelope({{0, 64}, {4, 32}, {8, 0}}, EnvelopeOn | EnvelopeSustain, 1),
         {NoteCell(C4), EffectCell('K', 0)},
         {64, 56, 48, 40, 32, 32, 32, 24, 16, 8, 0, 0}},
        {"a loop runs for ever",
         Envelope({{0, 0}, {2, 64}, {4, 32}}, EnvelopeOn | EnvelopeLoop, 0, 1, 2),
         {NoteCell(C4)},
         {0, 32, 64, 48, 64, 48, 64, 48, 64, 48, 64, 48}},
        {"a second point at the same x is never arrived at",
         Envelope({{0, 64}, {4, 32}, {4, 0}}, EnvelopeOn),
         {NoteCell(C4), {}},
         {64, 56, 48, 40, 32, 32, 32, 32, 32, 32, 32, 32}},
        {"a note without an instrument does not restart the envelope",
         Envelope({{0, 64}, {10, 0}}, EnvelopeOn),
         {NoteCell(C4), NoteCell(C4, 0)},
         {64, 57, 51, 44, 38, 32, 25, 19, 12, 6, 0, 0}},
        {"an instrument restarts it",
         Envelope({{0, 64}, {10, 0}}, EnvelopeOn),
         {NoteCell(C4), NoteCell(0, 1)},
         {64, 57, 51, 44, 38, 32, 64, 57, 51, 44, 38, 32}},
    };
    for (const EnvelopeCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmInstrument instrument = PlainInstrument();
        instrument.volumeEnvelope = c.envelope;
        // A fresh run for each case starts the envelope, the key state and the row position anew,
        // so no case depends on the one before it.
        SongRun run(InstrumentSong(instrument, c.rows));
        EXPECT_EQ(run.Collect(static_cast<int>(c.outputs.size()), VolumeEnvelope), c.outputs);
    }
}

// An envelope of one point is a constant level from the note's first tick, whatever its x,
// sustain and loop; being on, it keeps a key-off from silencing the note, which fades out.
TEST(InstrumentState, OnePointEnvelopesAreAConstantLevel) {
    // The outputs and voiceVolumes lists must be equally long: the first sets the number of ticks,
    // and both are compared whole.
    struct Case {
        std::string name;
        XmEnvelope envelope;
        uint16_t fadeout;
        std::vector<XmCell> rows;
        Values outputs;  // volume envelope output after each tick
        Values voiceVolumes;
    };
    // At channel volume 64 the voice volume is twice the envelope level, so 40 gives 80. A fadeout
    // of 1024 takes 2048 of 65536 off on each tick, the key-off tick included: 128 x 63488 / 65536
    // = 124 on tick 6, then 120 and 116. From level 32 the same fade gives 62 and 60.
    const Case cases[] = {
        {"a point at x 5",
         Envelope({{5, 40}}, EnvelopeOn),
         0,
         {NoteCell(C4)},
         {40, 40, 40, 40, 40, 40},
         {80, 80, 80, 80, 80, 80}},
        {"sustain and loop on the point, key-off on row 1",
         Envelope({{0, 40}}, EnvelopeOn | EnvelopeSustain | EnvelopeLoop),
         0,
         {NoteCell(C4), NoteCell(StoredKeyOff, 0)},
         Values(12, 40),
         Values(12, 80)},
        {"a key-off fades out",
         Envelope({{0, 64}}, EnvelopeOn),
         1024,
         {NoteCell(C4), NoteCell(StoredKeyOff, 0)},
         Values(9, 64),
         {128, 128, 128, 128, 128, 128, 124, 120, 116}},
        {"K03 fades out from tick 3",
         Envelope({{0, 32}}, EnvelopeOn),
         1024,
         {MakeCell(C4, 1, 0, 'K', 0x03)},
         Values(5, 32),
         {64, 64, 64, 62, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmInstrument instrument = PlainInstrument();
        instrument.volumeEnvelope = c.envelope;
        instrument.fadeout = c.fadeout;
        SongRun run(InstrumentSong(instrument, c.rows));
        Values outputs;
        Values voiceVolumes;
        // Several values are read from the same tick, so the loop steps by hand; a Collect for
        // each value would move the song on between them.
        for (size_t tick = 0; tick < c.outputs.size(); ++tick) {
            run.Tick();
            outputs.push_back(run.channel().volEnvOutput);
            voiceVolumes.push_back(run.voice().volume);
            // The only point is also the last one, so the envelope counts as done from tick 0,
            // even with its sustain and loop bits set.
            EXPECT_EQ(run.channel().volEnvDone, 1) << "tick " << tick;
            // The channel volume stays at 64 through the key-off, which leaves the fade as the one
            // thing that lowers the voice volume.
            EXPECT_EQ(run.channel().volume, 64) << "tick " << tick;
        }
        EXPECT_EQ(outputs, c.outputs);
        EXPECT_EQ(voiceVolumes, c.voiceVolumes);
    }
}

// Reads the fade level itself, which the voice volumes above show only after scaling. Ticks 0 and
// 1 are passed over, so the values are those of ticks 2, 3 and 4, and the first step of 2048 falls
// on tick 3, the tick named by K03.
TEST(InstrumentState, AOnePointEnvelopeFadesOutFromTheTickOfKxx) {
    XmInstrument instrument = PlainInstrument();
    instrument.volumeEnvelope = Envelope({{0, 32}}, EnvelopeOn);
    instrument.fadeout = 1024;
    SongRun run(InstrumentSong(instrument, {MakeCell(C4, 1, 0, 'K', 0x03)}));
    run.Tick(2);
    EXPECT_EQ(run.Collect(3, [](const Channel& c) { return c.fadeoutVolume; }),
              (Values{65536, 63488, 61440}));
}

// Level 32 is the middle of a panning envelope. From the centre, 128, each level moves the voice
// by 4, so 48 gives 128 + 16 x 4 = 192.
TEST(InstrumentState, AOnePointPanningEnvelopeMovesThePanningFromTheFirstTick) {
    XmInstrument instrument = PlainInstrument();
    instrument.panningEnvelope = Envelope({{3, 48}}, EnvelopeOn);
    SongRun run(InstrumentSong(instrument, {NoteCell(C4)}));
    run.Tick();
    EXPECT_EQ(run.channel().panEnvOutput, 48);
    EXPECT_EQ(run.channel().panEnvDone, 1);
    EXPECT_EQ(run.voice().panning, 192);
}

// Lxx on a one-point envelope lands on its only point, which is the last.
TEST(InstrumentState, EnvelopePositionOnAOnePointEnvelope) {
    // The two positions lie on either side of the point's x of 4, so landing on it depends neither
    // on reaching the point nor on passing it.
    for (uint8_t position : {0x02, 0x09}) {
        SCOPED_TRACE(int{position});
        XmInstrument instrument = PlainInstrument();
        instrument.volumeEnvelope = Envelope({{4, 24}}, EnvelopeOn);
        SongRun run(InstrumentSong(instrument, {MakeCell(C4, 1, 0, 'L', position)}));
        run.Tick();
        EXPECT_EQ(run.channel().volEnvOutput, 24);
        EXPECT_EQ(run.channel().volEnvDone, 1);
    }
}

// The voice volume is twice the whole-number envelope output, not the exact line doubled: tick 1
// gives 2 x 57 = 114, where 2 x 57.6 would give 115.
TEST(InstrumentState, TheEnvelopeScalesTheVoiceVolume) {
    SongRun run(InstrumentSong(FallingEnvelope(), {NoteCell(C4)}));
    const Values volumes = run.Collect(11, [](const Channel& c) { return c.voice->volume; });
    EXPECT_EQ(volumes, (Values{128, 114, 102, 88, 76, 64, 50, 38, 24, 12, 0}));
}

// The fade-out starts on the key-off tick, with or without a volume envelope: a file value
// of 4096 empties it in 8 ticks.
TEST(InstrumentState, FadeoutAfterTheKeyOff) {
    for (bool envelope : {true, false}) {
        SCOPED_TRACE(envelope);
        XmInstrument instrument = PlainInstrument();
        instrument.fadeout = 4096;
        // Without this envelope the key-off also sets the channel volume to 0, yet the fade levels
        // must be the same in both runs.
        if (envelope) {
            instrument.volumeEnvelope =
                Envelope({{0, 64}, {4, 64}}, EnvelopeOn | EnvelopeSustain, 0);
        }
        SongRun run(InstrumentSong(instrument, {NoteCell(C4), NoteCell(StoredKeyOff, 0)}));
        const Values levels = run.Collect(15, [](const Channel& c) { return c.fadeoutVolume; });
        EXPECT_EQ(levels, (Values{65536, 65536, 65536, 65536, 65536, 65536, 57344, 49152, 40960,
                                  32768, 24576, 16384, 8192, 0, 0}));
        // This is 64 in both runs: the envelope is flat at 64, and a channel with its envelope off
        // keeps the full level.
        EXPECT_EQ(run.channel().volEnvOutput, 64);
        EXPECT_EQ(run.channel().volume, envelope ? 64 : 0) << "silenced through the volume";
    }
}

// The output is that of row 1's first tick and following covers the other five ticks of the row;
// done is read only after those.
struct PositionCase {
    std::string name;
    XmCell cell;  // the second row
    int32_t output;
    Values following;  // outputs on the ticks after
    uint8_t done;
};

// Left alone, the envelope would give 25 on tick 6, so each expected output shows that Lxx moved
// it. With a new note the position must be applied after the instrument's reset: L02 gives 51,
// where a reset coming last would give 64.
TEST(InstrumentState, EnvelopePositionEffect) {
    const PositionCase cases[] = {
        {"L05 lands halfway down", EffectCell('L', 5), 32, {25, 19, 12, 6, 0}, 0},
        // On the first point's own tick the envelope stands on that point, and the next step
        // arrives there again.
        {"L00 goes back to the start", EffectCell('L', 0), 64, {64, 57, 51, 44, 38}, 0},
        {"L0A is the last point", EffectCell('L', 10), 0, {0, 0, 0, 0, 0}, 1},
        {"L0C past the last point holds its value", EffectCell('L', 12), 0, {0, 0, 0, 0, 0}, 1},
        {"LFF", EffectCell('L', 0xFF), 0, {0, 0, 0, 0, 0}, 1},
        {"L02 with a new note", MakeCell(C4, 1, 0, 'L', 2), 51, {44, 38, 32, 25, 19}, 0},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(InstrumentSong(FallingEnvelope(), {NoteCell(C4), c.cell}));
        // Six ticks play row 0 and the seventh is the tick on which Lxx acts.
        run.Tick(7);
        EXPECT_EQ(run.channel().volEnvOutput, c.output);
        EXPECT_EQ(run.Collect(5, VolumeEnvelope), c.following);
        // Arriving at the last point does not yet set done: L05 reaches 0 on the row's last tick
        // with done still 0, while a position on or past the last point ends the row with it set.
        EXPECT_EQ(run.channel().volEnvDone, c.done);
    }
}

// With the envelope off, L05 leaves the output at full level and does not store its 5 as the
// envelope's tick.
TEST(InstrumentState, EnvelopePositionNeedsTheEnvelopeOn) {
    SongRun run(InstrumentSong(PlainInstrument(), {NoteCell(C4), EffectCell('L', 5)}));
    run.Tick(7);
    EXPECT_EQ(run.channel().volEnvOutput, 64);
    EXPECT_EQ(run.channel().volEnvTick, 0);
}

// A point count above the 12 points stored: the search stops at the twelfth.
TEST(InstrumentState, EnvelopePositionSearchesOnlyTheStoredPoints) {
    XmInstrument instrument = PlainInstrument();
    std::vector<XmEnvelopePoint> points;
    // The points lie at x 0, 10, ... 110, so LFF (255) is past them all. Only the twelfth has
    // level 20, which tells a stop there from a stop at any earlier point.
    for (uint16_t i = 0; i < 12; ++i) points.push_back({static_cast<uint16_t>(10 * i), 60});
    points.back().y = 20;
    instrument.volumeEnvelope = Envelope(points, EnvelopeOn);
    // The song is loaded first and the count raised on the module afterwards, so the 200 reaches
    // the search without passing through the loader.
    ModulePtr module = LoadSong(InstrumentSong(instrument, {NoteCell(C4), EffectCell('L', 0xFF)}));
    ASSERT_NE(module, nullptr);
    module->instruments[0].volumePointCount = 200;
    module->instruments[0].panningEnvelope[0] = {0, 64};
    // The run takes over the module, so the edits above have to come before this line; the local
    // pointer must not be used after it.
    SongRun run(std::move(module));
    run.Tick(7);
    EXPECT_EQ(run.channel().volEnvPoint, 11);
    EXPECT_EQ(run.channel().volEnvOutput, 20);
    EXPECT_EQ(run.channel().volEnvDone, 1);
}

struct AutoVibratoCase {
    std::string name;
    uint8_t type;
    uint8_t sweep;
    uint8_t rate;
    XmCell cell;
    Values deltas;
};

// The depth is 8 throughout. A sweep of 4 raises it by a quarter a tick: 0, 2, 4, 6, 8. Rate 64 is
// a quarter of the sine's turn, so the deltas repeat every four ticks. A semitone is 64 period
// units: arpeggio 37 adds 0, then 7 x 64 = 448, then 3 x 64 = 192, each with the square's 8 on
// top.
TEST(InstrumentState, AutoVibratoAndItsSweep) {
    const AutoVibratoCase cases[] = {
        {"square, no sweep", 1, 0, 0, NoteCell(C4), {8, 8, 8, 8, 8, 8}},
        {"square, sweep 4", 1, 4, 0, NoteCell(C4), {0, 2, 4, 6, 8, 8}},
        {"sine at rate 64", 0, 0, 64, NoteCell(C4), {0, 8, 0, -8, 0, 8}},
        {"on top of the arpeggio",
         1,
         0,
         0,
         MakeCell(C4, 1, 0, '0', 0x37),
         {8, 456, 200, 8, 456, 200}},
        {"on top of the vibrato",
         1,
         0,
         0,
         MakeCell(C4, 1, 0, '4', 0x48),
         {8, 8, -16, -36, -48, -56}},
    };
    for (const AutoVibratoCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmInstrument instrument = PlainInstrument();
        instrument.vibratoType = c.type;
        instrument.vibratoSweep = c.sweep;
        instrument.vibratoDepth = 8;
        instrument.vibratoRate = c.rate;
        SongRun run(InstrumentSong(instrument, {c.cell}));
        EXPECT_EQ(run.Collect(6, [](const Channel& ch) { return ch.periodDelta; }), c.deltas);
        EXPECT_NE(run.channel().updateFlags & UpdateFrequency, 0);
    }
}

// Auto-vibrato recomputes the frequency on every tick, also where an effect cleared the bit;
// only a period of 0 (a channel that never had a note) keeps it clear.
TEST(InstrumentState, EveryTickRecomputesTheFrequency) {
    // The delayed first note leaves the channel without a period on ticks 0 and 1, so the bit is
    // clear until the note starts on tick 2.
    SongRun fresh(InstrumentSong(PlainInstrument(), {MakeCell(C4, 1, 0, 'E', 0xD2)}));
    EXPECT_EQ(fresh.Collect(6, [](const Channel& c) { return c.updateFlags & UpdateFrequency; }),
              (Values{0, 0, 1, 1, 1, 1}));
    // The same delay after a played C-4 leaves no gap: the old note still has its period while the
    // new one waits.
    SongRun run(InstrumentSong(PlainInstrument(), {NoteCell(C4), MakeCell(C5, 1, 0, 'E', 0xD2)}));
    run.Tick(6);
    const Values bits =
        run.Collect(6, [](const Channel& c) { return c.updateFlags & UpdateFrequency; });
    EXPECT_EQ(bits, Values(6, UpdateFrequency));
}

struct ReachCase {
    uint8_t panning;
    uint16_t envelope;
    int32_t voicePanning;
    int32_t left;
    int32_t right;
};

// Panning 0 is heard on the left, 255 on the right; the envelope moves the centre most. At
// full volume the weight is 2,088,960 = 255 x 8192, so each unit of panning moves 8192.
TEST(InstrumentState, PanningEnvelopeReach) {
    constexpr int32_t U = 8192;
    // Each envelope level moves the panning by (128 - |panning - 128|) / 32 units, rounded down,
    // and the result stays within 0 to 255. Panning 200 has 56 / 32, so 1 a level, and level 40
    // gives 208; at 255 the step is 0, so the envelope moves nothing; 128 with level 64 would
    // reach 256 and stops at 255.
    const ReachCase cases[] = {
        {128, 32, 128, 127 * U, 128 * U}, {128, 64, 255, 0, 255 * U},
        {128, 0, 0, 255 * U, 0},          {0, 64, 0, 255 * U, 0},
        {255, 0, 255, 0, 255 * U},        {64, 64, 128, 127 * U, 128 * U},
        {64, 0, 0, 255 * U, 0},           {200, 40, 208, 47 * U, 208 * U},
        {32, 48, 48, 207 * U, 48 * U},
    };
    for (const ReachCase& c : cases) {
        // The panning is a uint8_t, which a stream would print as a character, hence the int.
        SCOPED_TRACE(testing::Message() << int{c.panning} << " " << c.envelope);
        XmSample sample = PlainSample();
        sample.panning = c.panning;
        XmInstrument instrument = PlainInstrument(sample);
        // Both points have the same level, so the output does not depend on which tick is read.
        instrument.panningEnvelope = Envelope({{0, c.envelope}, {100, c.envelope}}, EnvelopeOn);
        SongRun run(InstrumentSong(instrument, {NoteCell(C4)}));
        run.Tick(2);
        EXPECT_EQ(run.channel().panEnvOutput, c.envelope);
        EXPECT_EQ(run.voice().panning, c.voicePanning);
        EXPECT_EQ(run.voice().leftTarget, c.left);
        EXPECT_EQ(run.voice().rightTarget, c.right);
    }
}

}  // namespace
}  // namespace qor
