// Corners where two rules of the row's first tick meet: what ends a tremor's mute and what
// does not, a volume-column tone portamento beside a note delay, a finetune beside a
// tone-portamento target, a key-off that replaces the stored note, the multi retrig's count
// around key-offs and delayed cells, and E90 beside an instrument alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sequencer/sequencer_fixture.h"
#include "tests/support/xm_envelope.h"

namespace qor {
namespace {

using namespace sequencer_test;

constexpr uint8_t D4 = C4 + 2;

int32_t Triggered(const Channel& channel) {
    return (channel.updateFlags & UpdateTrigger) != 0;
}

// Sample volume 32 under a flat volume envelope, so that a key-off keeps the channel volume.
XmInstrument EnvelopedInstrument() {
    XmInstrument instrument = PlainInstrument(PlainSample(32));
    instrument.volumeEnvelope = Envelope({{0, 64}, {200, 64}}, EnvelopeOn);
    return instrument;
}

// Row 0 T03 ends in its silent phase. Only a volume command, a tremolo or an instrument reset
// ends the mute; key-offs (one with an instrument too), a cut, panning, a note alone and a
// retrigger leave it.
TEST(FidelityEdgeCases, WhatEndsATremorMuteAndWhatDoesNot) {
    const std::vector<TremorMuteCase> cases = {
        {"a key-off note", NoteCell(StoredKeyOff, 0), {-32, -32}, {1, 1}},
        {"K00", EffectCell('K', 0), {-32, -32}, {1, 1}},
        {"K01 on tick 1", EffectCell('K', 1), {-32, -32}, {1, 1}},
        {"a key-off with an instrument", NoteCell(StoredKeyOff, 1), {-32, -32}, {1, 1}},
        {"EC0 cuts the volume but keeps the mute", EffectCell('E', 0xC0), {0, 0}, {1, 1}},
        {"volume byte 0x55 sets no volume", MakeCell(0, 0, 0x55, '0', 0), {-32, -32}, {1, 1}},
        {"E84", EffectCell('E', 0x84), {-32, -32}, {1, 1}},
        {"840", EffectCell('8', 0x40), {-32, -32}, {1, 1}},
        {"a note without an instrument", NoteCell(C4, 0), {-32, -32}, {1, 1}},
        {"E90", EffectCell('E', 0x90), {-32, -32}, {1, 1}},
        {"a delayed cell resets the instrument on its tick",
         EffectCell('E', 0xD1),
         {-32, 0},
         {1, 0}},
    };
    ExpectTremorMuteCases(EnvelopedInstrument(), cases);
}

struct PortamentoByteCase {
    std::string name;
    XmCell cell;
    int32_t instrumentIndex;
    int32_t note;
    int32_t period;
    int32_t volume;
};

// Beside ED0 a 0xFy byte makes no tone-portamento row: the note and instrument are taken and
// the period jumps to the note, but the byte's tone portamento still keeps the sample from
// starting again. Without ED0 the same cell is only a target. Values on song tick 6.
TEST(FidelityEdgeCases, AVolumeColumnTonePortamentoBesideED0) {
    const PortamentoByteCase cases[] = {
        {"with ED0", MakeCell(D4, 2, 0xF1, 'E', 0xD0), 1, 50, 4480, 20},
        {"without", MakeCell(D4, 2, 0xF1, '0', 0), 0, 48, 4608, 64},
    };
    for (const PortamentoByteCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmSong song = InstrumentSong(PlainInstrument(), {NoteCell(C4), c.cell});
        song.instruments.push_back(PlainInstrument(PlainSample(20)));
        SongRun run(song);
        run.Tick(7);
        const Channel& channel = run.channel();
        EXPECT_EQ(channel.instrumentIndex, c.instrumentIndex);
        EXPECT_EQ(channel.note, c.note);
        EXPECT_EQ(channel.period, c.period);
        EXPECT_EQ(channel.notePeriod, 4480);
        EXPECT_EQ(channel.portaTargetPeriod, 4480);
        EXPECT_EQ(channel.portaSpeed, 16);
        EXPECT_EQ(channel.volume, c.volume);
        EXPECT_EQ(channel.updateFlags & UpdateTrigger, 0);
        EXPECT_EQ(run.voice().slot, 0);
    }
}

// Linear C-4 of a sample with finetune -32 (4624). An E5y beside a note that a 0xFy byte makes
// a tone-portamento target changes nothing; beside a played note it retunes that note.
TEST(FidelityEdgeCases, AFinetuneBesideATonePortamentoTargetIsIgnored) {
    const struct {
        std::string name;
        XmCell cell;
        int32_t finetune;
        int32_t notePeriod;
    } cases[] = {
        {"0xF0 beside E5F", MakeCell(C4, 0, 0xF0, 'E', 0x5F), -32, 4624},
        {"E5F beside a played note", MakeCell(C4, 0, 0, 'E', 0x5F), 112, 4552},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmSample sample = PlainSample();
        sample.finetune = -32;
        SongRun run(InstrumentSong(PlainInstrument(sample), {NoteCell(C4), c.cell}));
        run.Tick(7);
        EXPECT_EQ(run.channel().finetune, c.finetune);
        EXPECT_EQ(run.channel().notePeriod, c.notePeriod);
        EXPECT_EQ(run.voice().slot, c.finetune == 112 ? 32 : 0);
    }
}

// A delayed note takes the sample's finetune, whatever an earlier E5y gave the channel.
TEST(FidelityEdgeCases, ADelayedNoteTakesTheSamplesFinetune) {
    XmSample sample = PlainSample();
    sample.finetune = -32;
    SongRun run(InstrumentSong(PlainInstrument(sample),
                               {MakeCell(C4, 1, 0, 'E', 0x5F), EffectCell('E', 0xD1)}));
    run.Tick(7);
    EXPECT_EQ(run.channel().finetune, 112);
    EXPECT_EQ(run.channel().notePeriod, 4552);
    run.Tick();
    EXPECT_EQ(run.channel().finetune, -32);
    EXPECT_EQ(run.channel().notePeriod, 4624);
    EXPECT_EQ(run.channel().period, 4624);
    EXPECT_EQ(run.voice().slot, 32);
}

// The note stored beside K00 is no note: it names no period and no tone-portamento target.
TEST(FidelityEdgeCases, K00LeavesTheNotesPeriodsAlone) {
    for (uint8_t volumeByte : {uint8_t{0}, uint8_t{0xF1}}) {
        SCOPED_TRACE(int{volumeByte});
        SongRun run(
            InstrumentSong(PlainInstrument(), {NoteCell(C4), MakeCell(D4, 0, volumeByte, 'K', 0)}));
        run.Tick(12);
        const Channel& channel = run.channel();
        EXPECT_EQ(channel.realNote, 48);
        EXPECT_EQ(channel.notePeriod, 4608);
        EXPECT_EQ(channel.period, 4608);
        EXPECT_EQ(channel.portaTargetPeriod, 0);
        EXPECT_EQ(channel.keyReleased, 1);
        EXPECT_EQ(run.voice().slot, 0);
    }
}

// At speed 4: a key-off note without an instrument keeps the count running, one with an
// instrument starts it again; a delayed cell starts it again on its own tick, not on tick 0.
TEST(FidelityEdgeCases, TheMultiRetrigCountAroundKeyOffsAndDelayedCells) {
    const struct {
        std::string name;
        std::vector<XmCell> rows;
        Values triggers;  // on song ticks 0, 1, 2, ...
    } cases[] = {
        {"a key-off alone",
         {MakeCell(C4, 1, 0, 'R', 0x03), MakeCell(StoredKeyOff, 0, 0, 'R', 0x03)},
         {1, 0, 1, 0, 0, 1, 0, 0}},
        {"a key-off with an instrument keeps the count",
         {MakeCell(C4, 1, 0, 'R', 0x03), MakeCell(StoredKeyOff, 1, 0, 'R', 0x03)},
         {1, 0, 1, 0, 0, 1, 0, 0}},
        {"a delayed cell",
         {MakeCell(C4, 1, 0, 'R', 0x03), MakeCell(C4, 1, 0, 'E', 0xD2), EffectCell('R', 0x03)},
         {1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmSong song = InstrumentSong(PlainInstrument(), c.rows);
        song.tempo = 4;
        SongRun run(song);
        EXPECT_EQ(run.Collect(static_cast<int>(c.triggers.size()), Triggered), c.triggers);
    }
}

// E90 beside an instrument alone resets it and starts the note again on the first tick.
TEST(FidelityEdgeCases, E90BesideAnInstrumentAloneRestartsTheNote) {
    SongRun run(InstrumentSong(PlainInstrument(PlainSample(40)),
                               {MakeCell(C4, 1, 0x20, '0', 0), MakeCell(0, 1, 0, 'E', 0x90)}));
    const Values triggers = run.Collect(12, Triggered);
    EXPECT_EQ(triggers, (Values{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(run.voice().slot, 32);
    EXPECT_EQ(run.channel().volume, 40);
}

}  // namespace
}  // namespace qor
