// Lxx, the envelope position: a position on the first point's own tick stands on that point,
// so its sustain holds; and the panning envelope moves with the volume envelope when the volume
// envelope has a sustain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sequencer/sequencer_fixture.h"
#include "tests/support/xm_envelope.h"

namespace qor {
namespace {

using namespace sequencer_test;

// Points (0,64), (22,0) with the sustain on point 0. Row 0 C-5 01, row 1 C-5 .. .. L00, the
// key-off on row 5, at speed 10: the envelope holds at 64 until the key-off, then falls
// (46, 43, 40 on that row's ticks 6, 7, 8). Had L00 moved it past point 0 it would have
// fallen at once (46 on row 1's tick 6, 0 by row 4).
TEST(EnvelopePosition, L00OnTheFirstPointMeetsItsSustain) {
    XmInstrument instrument = PlainInstrument();
    instrument.volumeEnvelope = Envelope({{0, 64}, {22, 0}}, EnvelopeOn | EnvelopeSustain, 0);
    std::vector<XmCell> rows(6);
    rows[0] = NoteCell(C5);
    rows[1] = MakeCell(C5, 0, 0, 'L', 0);
    rows[5] = NoteCell(StoredKeyOff, 0);
    XmSong song = InstrumentSong(instrument, rows);
    song.tempo = 10;
    SongRun run(song);
    run.Tick(10);
    const Values held = run.Collect(40, VolumeEnvelope);
    EXPECT_EQ(held, Values(40, 64));
    EXPECT_EQ(run.channel().volEnvPoint, 0);
    run.Tick(6);
    EXPECT_EQ(run.Collect(3, VolumeEnvelope), (Values{46, 43, 40}));
}

// A volume envelope with a sustain (held at 64) and a panning envelope whose points are
// (0,32), (47,32), (48,63), (69,63), its loop points stored but its loop bit clear.
XmInstrument SustainedWithPanning(uint8_t volumeType) {
    XmInstrument instrument = PlainInstrument();
    instrument.volumeEnvelope = Envelope({{0, 64}, {100, 64}}, volumeType, 0);
    instrument.panningEnvelope =
        Envelope({{0, 32}, {47, 32}, {48, 63}, {69, 63}}, EnvelopeOn, 0, 2, 3);
    return instrument;
}

struct PanningPositionCase {
    std::string name;
    uint8_t volumeType;
    int32_t output;
    int32_t point;
    int32_t tick;
};

// C-4 01 .. L30: the panning envelope moves to tick 48 (hard right) only when the volume
// envelope has a sustain, and then whether or not the volume envelope is on.
TEST(EnvelopePosition, ThePanningEnvelopeMovesWhenTheVolumeEnvelopeHasASustain) {
    const PanningPositionCase cases[] = {
        {"sustain", EnvelopeOn | EnvelopeSustain, 63, 2, 48},
        {"no volume envelope", 0, 32, 1, 1},
        {"a volume envelope without a sustain", EnvelopeOn, 32, 1, 1},
    };
    for (const PanningPositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(
            InstrumentSong(SustainedWithPanning(c.volumeType), {MakeCell(C4, 1, 0, 'L', 0x30)}));
        run.Tick();
        const Channel& channel = run.channel();
        EXPECT_EQ(channel.panEnvOutput, c.output);
        EXPECT_EQ(channel.panEnvPoint, c.point);
        EXPECT_EQ(channel.panEnvTick, c.tick);
        EXPECT_EQ(channel.panEnvDone, 0);
    }
}

// The volume envelope off but its sustain bit set; panning points (0,27), (18,63): L0A puts
// the panning envelope at 47 on tick 0, 49 on the next, and the volume stays at 64.
TEST(EnvelopePosition, ASustainBitWithoutAVolumeEnvelopeStillMovesThePanning) {
    XmInstrument instrument = PlainInstrument();
    instrument.volumeEnvelope = Envelope({{0, 64}, {10, 64}}, EnvelopeSustain);
    instrument.panningEnvelope = Envelope({{0, 27}, {18, 63}}, EnvelopeOn);
    SongRun run(InstrumentSong(instrument, {MakeCell(C4, 1, 0, 'L', 0x0A)}));
    EXPECT_EQ(run.Collect(2, [](const Channel& c) { return c.panEnvOutput; }), (Values{47, 49}));
    EXPECT_EQ(run.channel().volEnvOutput, 64);
}

// A panning envelope (0,0)-(10,64) with its sustain on point 0, beside a volume sustain: L00
// holds it at point 0, and the voice hard left, on every tick of the row.
TEST(EnvelopePosition, L00HoldsThePanningEnvelopeAtItsFirstPointSustain) {
    XmInstrument instrument = PlainInstrument();
    instrument.volumeEnvelope = Envelope({{0, 64}, {100, 64}}, EnvelopeOn | EnvelopeSustain, 0);
    instrument.panningEnvelope = Envelope({{0, 0}, {10, 64}}, EnvelopeOn | EnvelopeSustain, 0);
    SongRun run(InstrumentSong(instrument, {MakeCell(C4, 1, 0, 'L', 0)}));
    for (int tick = 0; tick < 6; ++tick) {
        SCOPED_TRACE(tick);
        run.Tick();
        EXPECT_EQ(run.channel().panEnvOutput, 0);
        EXPECT_EQ(run.channel().panEnvPoint, 0);
        EXPECT_EQ(run.voice().panning, 0);
    }
}

}  // namespace
}  // namespace qor
