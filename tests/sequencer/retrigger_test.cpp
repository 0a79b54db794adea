// Effects that count ticks within the row: retrigger, multi retrig with its volume actions,
// note cut and note delay, also through the extra ticks of a pattern delay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sequencer/sequencer_fixture.h"

namespace qor {
namespace {

using namespace sequencer_test;

int32_t Triggered(const Channel& channel) {
    return (channel.updateFlags & UpdateTrigger) != 0;
}
int32_t Slot(const Channel& channel) {
    return channel.voice->slot;
}
int32_t Volume(const Channel& channel) {
    return channel.volume;
}

XmSong RowsSong(const std::vector<XmCell>& rows, uint8_t volume = 32) {
    return InstrumentSong(PlainInstrument(PlainSample(volume)), rows);
}

struct RetriggerCase {
    std::string name;
    XmCell cell;
    Values triggers;  // on ticks 0..5 of the row
};

TEST(Retrigger, TicksOnWhichTheNoteStartsAgain) {
    const RetriggerCase cases[] = {
        {"E93 at speed 6", MakeCell(C4, 1, 0, 'E', 0x93), {1, 0, 0, 1, 0, 0}},
        {"E91", MakeCell(C4, 1, 0, 'E', 0x91), {1, 1, 1, 1, 1, 1}},
        {"E90 with a note starts it once", MakeCell(C4, 1, 0, 'E', 0x90), {1, 0, 0, 0, 0, 0}},
        {"E96 never comes within the row", MakeCell(C4, 1, 0, 'E', 0x96), {1, 0, 0, 0, 0, 0}},
        {"E92 without a note", MakeCell(0, 0, 0, 'E', 0x92), {0, 0, 1, 0, 1, 0}},
        {"R02: tick 0 counts", MakeCell(C4, 1, 0, 'R', 0x02), {1, 1, 0, 1, 0, 1}},
        {"R83: tick 0 counts", MakeCell(C4, 1, 0, 'R', 0x83), {1, 0, 1, 0, 0, 1}},
        {"R83 beside a volume byte: tick 0 does not count",
         MakeCell(C4, 1, 0x40, 'R', 0x83),
         {1, 0, 0, 1, 0, 0}},
        {"R01 without a note retriggers on tick 0 too", MakeCell(0, 0, 0, 'R', 0x01), Values(6, 1)},
        {"R with interval 0 never retriggers", MakeCell(C4, 1, 0, 'R', 0x10), {1, 0, 0, 0, 0, 0}},
        {"R80 never retriggers", MakeCell(C4, 1, 0, 'R', 0x80), {1, 0, 0, 0, 0, 0}},
    };
    for (const RetriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(RowsSong({c.cell}));
        EXPECT_EQ(run.Collect(6, Triggered), c.triggers);
    }
}

// E90 without a note starts the playing note again on the row's first tick; beside a key-off
// note it does nothing, and an instrument alone never starts the note.
TEST(Retrigger, E90WithoutANoteRestartsOnTheFirstTick) {
    const std::pair<XmCell, Values> cases[] = {
        {EffectCell('E', 0x90), {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {MakeCell(StoredKeyOff, 0, 0, 'E', 0x90), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {NoteCell(0, 1), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [cell, triggers] : cases) {
        SCOPED_TRACE(testing::Message()
                     << "note " << int{cell.note} << " effect " << int{cell.effect});
        SongRun run(RowsSong({NoteCell(C4), cell}));
        EXPECT_EQ(run.Collect(12, Triggered), triggers);
        EXPECT_EQ(run.voice().slot, triggers[6] ? 32 : 0);
    }
}

// Each retrigger of a sounding voice moves the channel to its other slot.
TEST(Retrigger, ARetriggerMovesTheNoteToThePartnerSlot) {
    SongRun run(RowsSong({MakeCell(C4, 1, 0, 'E', 0x93)}));
    EXPECT_EQ(run.Collect(6, Slot), (Values{0, 0, 0, 32, 32, 32}));
    EXPECT_EQ(run.state().voices[0].volume, 0);
    EXPECT_EQ(run.voice().volume, 64);
}

struct RetrigCountCase {
    std::string name;
    std::vector<XmCell> rows;
    Values triggers;  // on song ticks 0, 1, 2, ... at speed 4
};

// The count runs on across rows; only a note or an instrument starts it again, and a row
// without Rxy leaves it where it stood.
TEST(Retrigger, TheMultiRetrigCountRunsOnAcrossRows) {
    const RetrigCountCase cases[] = {
        {"R03 on three rows",
         {MakeCell(C4, 1, 0, 'R', 0x03), EffectCell('R', 0x03), EffectCell('R', 0x03)},
         {1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}},
        {"R03, then a note without instrument keeps the count",
         {MakeCell(C4, 1, 0, 'R', 0x03), MakeCell(C4, 0, 0, 'R', 0x03)},
         {1, 0, 1, 0, 1, 1, 0, 0}},
        {"R03, then an instrument alone",
         {MakeCell(C4, 1, 0, 'R', 0x03), MakeCell(0, 1, 0, 'R', 0x03)},
         {1, 0, 1, 0, 0, 0, 1, 0}},
        {"R03, an empty row, R03",
         {MakeCell(C4, 1, 0, 'R', 0x03), {}, EffectCell('R', 0x03)},
         {1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
    };
    for (const RetrigCountCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmSong song = RowsSong(c.rows);
        song.tempo = 4;
        SongRun run(song);
        EXPECT_EQ(run.Collect(static_cast<int>(c.triggers.size()), Triggered), c.triggers);
    }
}

// With interval 1 the action applies on tick 0 already, after the instrument's volume.
TEST(Retrigger, MultiRetrigVolumeActions) {
    const int32_t after32[16] = {32, 31, 30, 28, 24, 16, 21, 16, 32, 33, 34, 36, 40, 48, 48, 64};
    const int32_t after50[16] = {50, 49, 48, 46, 42, 34, 33, 25, 50, 51, 52, 54, 58, 64, 64, 64};
    const int32_t after33[16] = {33, 32, 31, 29, 25, 17, 22, 16, 33, 34, 35, 37, 41, 49, 49, 64};
    for (uint8_t action = 0; action < 16; ++action) {
        SCOPED_TRACE(int{action});
        SongRun from32(RowsSong({MakeCell(C4, 1, 0, 'R', static_cast<uint8_t>(action << 4 | 1))}));
        from32.Tick();
        EXPECT_EQ(from32.channel().volume, after32[action]);
        EXPECT_EQ(from32.channel().updateFlags & UpdateTrigger, UpdateTrigger);
        SongRun from50(
            RowsSong({MakeCell(C4, 1, 0, 'R', static_cast<uint8_t>(action << 4 | 1))}, 50));
        from50.Tick();
        EXPECT_EQ(from50.channel().volume, after50[action]);
        SongRun from33(
            RowsSong({MakeCell(C4, 1, 0, 'R', static_cast<uint8_t>(action << 4 | 1))}, 33));
        from33.Tick();
        EXPECT_EQ(from33.channel().volume, after33[action]);
    }
}

TEST(Retrigger, MultiRetrigActionsRepeatAndStopAtTheBounds) {
    SongRun down(RowsSong({MakeCell(C4, 1, 0, 'R', 0x51)}));
    EXPECT_EQ(down.Collect(6, Volume), (Values{16, 0, 0, 0, 0, 0}));
    SongRun up(RowsSong({MakeCell(C4, 1, 0, 'R', 0xF2), EffectCell('R', 0)}, 5));
    EXPECT_EQ(up.Collect(12, Volume), (Values{5, 10, 10, 20, 20, 40, 40, 64, 64, 64, 64, 64}));
}

// R83 holds a volume above 64 to 64 when it retriggers; action 0 leaves it. The count
// started with the note of row 0.
TEST(Retrigger, MultiRetrigAndAVolumeAboveTheUsualRange) {
    SongRun eight(RowsSong({MakeCell(C4, 1, 0, 'C', 0x7F), EffectCell('R', 0x83)}));
    eight.Tick(6);
    Values volumes;
    Values triggers;
    for (int tick = 0; tick < 6; ++tick) {
        eight.Tick();
        volumes.push_back(eight.channel().volume);
        triggers.push_back(Triggered(eight.channel()));
    }
    EXPECT_EQ(volumes, (Values{127, 127, 64, 64, 64, 64}));
    EXPECT_EQ(triggers, (Values{0, 0, 1, 0, 0, 1}));
    SongRun zero(RowsSong({MakeCell(C4, 1, 0, 'C', 0x7F), EffectCell('R', 0x01)}));
    zero.Tick(6);
    EXPECT_EQ(zero.Collect(6, Volume), Values(6, 127));
    EXPECT_EQ(zero.channel().updateFlags & UpdateTrigger, UpdateTrigger);
}

TEST(Retrigger, NoteCut) {
    const std::pair<uint8_t, Values> cases[] = {
        {0xC3, {32, 32, 32, 0, 0, 0}},
        {0xC1, {32, 0, 0, 0, 0, 0}},
        {0xC0, {0, 0, 0, 0, 0, 0}},
        {0xC6, {32, 32, 32, 32, 32, 32}},
    };
    for (const auto& [parameter, volumes] : cases) {
        SCOPED_TRACE(int{parameter});
        SongRun run(RowsSong({MakeCell(C4, 1, 0, 'E', parameter)}));
        EXPECT_EQ(run.Collect(6, Volume), volumes);
    }
}

struct DelayCase {
    std::string name;
    XmCell cell;
    Values volumes;   // on ticks 0..5 of the second row
    int32_t panning;  // from the start tick on
    int startTick;    // -1: never starts
};

// Row 0 plays C-4 at volume 64 panned to 0x40; row 1 holds the delayed note. Without an
// instrument the delayed note keeps the channel's volume and panning.
TEST(Retrigger, NoteDelay) {
    const DelayCase cases[] = {
        {"ED3 with an instrument", MakeCell(C5, 1, 0, 'E', 0xD3), {64, 64, 64, 32, 32, 32}, 128, 3},
        {"ED3 without an instrument keeps the volume and panning", MakeCell(C5, 0, 0, 'E', 0xD3),
         Values(6, 64), 0x40, 3},
        {"ED3 with the volume column",
         MakeCell(C5, 0, 0x20, 'E', 0xD3),
         {64, 64, 64, 16, 16, 16},
         0x40,
         3},
        {"ED1", MakeCell(C5, 1, 0, 'E', 0xD1), {64, 32, 32, 32, 32, 32}, 128, 1},
        {"ED0 starts on tick 0", MakeCell(C5, 1, 0, 'E', 0xD0), Values(6, 32), 128, 0},
        {"ED6 at speed 6 never sounds", MakeCell(C5, 1, 0, 'E', 0xD6), Values(6, 64), 0x40, -1},
        {"EDF never sounds", MakeCell(C5, 1, 0, 'E', 0xDF), Values(6, 64), 0x40, -1},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(RowsSong({MakeCell(C4, 1, 0x50, '8', 0x40), c.cell}));
        run.Tick(6);
        Values slots;
        Values periods;
        Values volumes;
        Values pannings;
        for (int tick = 0; tick < 6; ++tick) {
            run.Tick();
            slots.push_back(run.voice().slot);
            periods.push_back(run.channel().period);
            volumes.push_back(run.channel().volume);
            pannings.push_back(run.channel().panning);
        }
        Values expectedSlots(6, 0);
        Values expectedPeriods(6, 4608);
        Values expectedPannings(6, 0x40);
        for (int tick = c.startTick; tick >= 0 && tick < 6; ++tick) {
            expectedSlots[tick] = 32;
            expectedPeriods[tick] = 3840;
            expectedPannings[tick] = c.panning;
        }
        EXPECT_EQ(slots, expectedSlots);
        EXPECT_EQ(periods, expectedPeriods);
        EXPECT_EQ(volumes, c.volumes);
        EXPECT_EQ(pannings, expectedPannings);
    }
}

TEST(Retrigger, ADelayedNoteOnAFreshChannelStartsFromSilence) {
    SongRun run(RowsSong({MakeCell(C4, 1, 0, 'E', 0xD3)}));
    const Values started =
        run.Collect(6, [](const Channel& c) { return c.voice->sample != nullptr; });
    EXPECT_EQ(started, (Values{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(run.voice().slot, 0);
    EXPECT_EQ(run.voice().volume, 64);
}

// Until the delayed note starts, the row leaves the playing note alone: its envelope runs
// on and the voice follows it.
TEST(Retrigger, ANoteDelayLeavesThePlayingNoteAloneUntilTheNoteStarts) {
    XmSong song = RowsSong({NoteCell(C4), MakeCell(C5, 0, 0, 'E', 0xD3)}, 64);
    song.instruments[0].volumeEnvelope.points = {{0, 64}, {10, 0}};
    song.instruments[0].volumeEnvelope.type = EnvelopeOn;
    SongRun run(song);
    run.Tick(6);
    EXPECT_EQ(run.voice().volume, 64);
    const Values voiceVolumes = run.Collect(3, [](const Channel& c) { return c.voice->volume; });
    EXPECT_EQ(voiceVolumes, (Values{50, 38, 24}));
    EXPECT_EQ(run.channel().volEnvOutput, 12);
    EXPECT_EQ(run.voice().slot, 0);
    run.Tick();
    EXPECT_EQ(run.voice().slot, 32);
    EXPECT_EQ(run.channel().volEnvOutput, 64);
    EXPECT_EQ(run.voice().volume, 128);
}

// EE2 at speed 6: every tick-counting effect counts through all 18 ticks of the row; the note
// delay comes in each pass of six ticks.
TEST(Retrigger, TickCountingEffectsRunThroughThePatternDelay) {
    XmSong song = OnePatternSong({{0, 0, MakeCell(C4, 1, 0, 'E', 0xE2)},
                                  {0, 1, MakeCell(C4, 1, 0, 'E', 0x97)},
                                  {0, 2, MakeCell(C4, 1, 0, 'E', 0xCF)},
                                  {0, 3, MakeCell(C4, 1, 0, 'E', 0xD2)},
                                  {0, 4, MakeCell(C4, 1, 0, '0', 0x37)}},
                                 6, 5);
    SongRun run(song);
    Values retriggers;
    Values cutVolumes;
    Values delayed;
    Values arpeggio;
    for (int tick = 0; tick < 18; ++tick) {
        run.Tick();
        ASSERT_EQ(run.module().row, 0);
        retriggers.push_back(Triggered(run.channel(1)));
        cutVolumes.push_back(run.channel(2).volume);
        delayed.push_back(Triggered(run.channel(3)));
        arpeggio.push_back(run.channel(4).periodDelta);
    }
    EXPECT_EQ(retriggers, (Values{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(cutVolumes,
              (Values{64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 0, 0, 0}));
    EXPECT_EQ(delayed, (Values{0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}))
        << "the delay repeats in each pass of the row";
    EXPECT_EQ(arpeggio, (Values{0, 448, 192, 0, 448, 192, 0, 448, 192, 0, 448, 192, 0, 448, 192, 0,
                                448, 192}));
    run.Tick();
    EXPECT_EQ(run.module().row, 1);
}

struct RetrigStepCase {
    std::string name;
    std::vector<XmCell> rows;
    Values counters;  // the counter after each tick, speed 4
    Values triggers;
};

// What resets the multi retrig's counter (an instrument, unless beside a key-off) and what
// keeps the first tick from counting (a volume byte 0x11..0x50 that sets a volume): a note
// without an instrument keeps the count, and so does a key-off with one; a panning byte
// counts.
TEST(Retrigger, WhatResetsAndWhatSkipsTheMultiRetrigCount) {
    const RetrigStepCase cases[] = {
        {"C-5 01 .. R03, then === 01 .. R03",
         {MakeCell(C5, 1, 0, 'R', 0x03), MakeCell(StoredKeyOff, 1, 0, 'R', 0x03)},
         {1, 2, 0, 1, 2, 0, 1, 2},
         {1, 0, 1, 0, 0, 1, 0, 0}},
        {"... 01 .. R03, C-5 .. 50 R03, ... .. .. R03, ... .. C0 R03",
         {NoteCell(C5), MakeCell(0, 1, 0, 'R', 0x03), MakeCell(C5, 0, 0x50, 'R', 0x03),
          EffectCell('R', 0x03), MakeCell(0, 0, 0xC0, 'R', 0x03)},
         {0, 0, 0, 0, 1, 2, 0, 1, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0},
         {1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}},
        {"a set volume of 0 (0x10) counts",
         {MakeCell(C5, 1, 0x10, 'R', 0x02)},
         {1, 0, 1, 0},
         {1, 1, 0, 1}},
    };
    for (const RetrigStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmSong song = RowsSong(c.rows);
        song.tempo = 4;
        SongRun run(song);
        Values counters;
        Values triggers;
        for (size_t tick = 0; tick < c.counters.size(); ++tick) {
            run.Tick();
            counters.push_back(run.channel().retrigCounter);
            triggers.push_back(Triggered(run.channel()));
        }
        EXPECT_EQ(counters, c.counters);
        EXPECT_EQ(triggers, c.triggers);
    }
}

}  // namespace
}  // namespace qor
