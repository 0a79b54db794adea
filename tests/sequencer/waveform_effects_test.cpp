// Vibrato, tremolo and their waveforms, the restart of their positions, tremor and
// arpeggio, tick by tick through rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/sequencer/pitch.h"
#include "tests/sequencer/sequencer_fixture.h"

namespace qor {
namespace {

using namespace sequencer_test;

int32_t PeriodDelta(const Channel& channel) {
    return channel.periodDelta;
}
int32_t VolumeDelta(const Channel& channel) {
    return channel.volumeDelta;
}

XmSong RowsSong(const std::vector<XmCell>& rows, uint16_t flags = 1, uint8_t volume = 32) {
    XmSong song = InstrumentSong(PlainInstrument(PlainSample(volume)), rows);
    song.flags = flags;
    return song;
}

// The position moves on every tick but the first, and 4xy's memory keeps speed and depth.
TEST(WaveformEffects, SineVibratoTickByTick) {
    SongRun run(RowsSong({MakeCell(C4, 1, 0, '4', 0x48), EffectCell('4', 0)}));
    EXPECT_EQ(run.Collect(12, PeriodDelta),
              (Values{0, 0, -24, -44, -56, -64, -56, -56, -44, -24, 0, 24}));
    EXPECT_EQ(run.channel().vibratoPosition, -24);
}

TEST(WaveformEffects, VolumeColumnVibratoSetsSpeedThenDepth) {
    SongRun run(RowsSong({MakeCell(C4, 1, 0xA4, '0', 0), MakeCell(0, 0, 0xB8, '0', 0)}));
    run.Tick(6);
    EXPECT_EQ(run.Collect(6, PeriodDelta), (Values{0, 0, -24, -44, -56, -64}));
}

// In linear mode a negative offset lowers the pitch, in Amiga mode it raises it.
TEST(WaveformEffects, TheSameVibratoBendsOppositeWaysInTheTwoModes) {
    for (uint16_t flags : {1, 0}) {
        SCOPED_TRACE(flags);
        SongRun run(RowsSong({MakeCell(C4, 1, 0, '4', 0x48)}, flags));
        run.Tick();
        const uint32_t plain = run.voice().stepFraction;
        run.Tick(3);
        ASSERT_EQ(run.channel().periodDelta, -44);
        if (flags == 1) {
            EXPECT_LT(run.voice().stepFraction, plain);
        } else {
            EXPECT_GT(run.voice().stepFraction, plain);
        }
    }
}

struct WaveformCase {
    std::string name;
    uint8_t waveform;
    Values vibrato;  // period deltas on ticks 1..5 of 448
    Values tremolo;  // volume deltas on ticks 1..5 of 748 at volume 32
};

TEST(WaveformEffects, VibratoAndTremoloWaveforms) {
    const WaveformCase cases[] = {
        {"sine", 0, {0, -24, -44, -56, -64}, {0, 12, 22, 29, 32}},
        {"ramp", 1, {0, -8, -16, -24, -32}, {0, 4, 8, 12, 16}},
        {"square", 2, {-60, -60, -60, -60, -60}, {31, 31, 31, 31, 31}},
        {"3: square vibrato, sine tremolo", 3, {-60, -60, -60, -60, -60}, {0, 12, 22, 29, 32}},
    };
    for (const WaveformCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun vibrato(
            RowsSong({MakeCell(C4, 1, 0, 'E', 0x40 | c.waveform), EffectCell('4', 0x48)}));
        vibrato.Tick(7);
        EXPECT_EQ(vibrato.Collect(5, PeriodDelta), c.vibrato);
        SongRun tremolo(
            RowsSong({MakeCell(C4, 1, 0, 'E', 0x70 | c.waveform), EffectCell('7', 0x48)}));
        tremolo.Tick(7);
        EXPECT_EQ(tremolo.Collect(5, VolumeDelta), c.tremolo);
    }
}

struct RestartCase {
    std::string name;
    uint8_t waveform;
    XmCell thirdRow;  // its effect keeps the vibrato or tremolo going
    bool restarts;
};

// A waveform below 4 restarts the position at each instrument reset; a note alone never
// restarts it.
TEST(WaveformEffects, PositionsRestartOnlyOnAnInstrumentResetWithWaveformsBelowFour) {
    const RestartCase cases[] = {
        {"0 with an instrument", 0, NoteCell(C4, 1), true},
        {"4 with an instrument", 4, NoteCell(C4, 1), false},
        {"8 with an instrument", 8, NoteCell(C4, 1), false},
        {"0 with a note alone", 0, NoteCell(C4, 0), false},
        {"0 with an instrument alone", 0, NoteCell(0, 1), true},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmCell vibratoRow = c.thirdRow;
        vibratoRow.effect = Fx('4');
        SongRun vibrato(RowsSong(
            {MakeCell(C4, 1, 0, 'E', 0x40 | c.waveform), EffectCell('4', 0x48), vibratoRow}));
        vibrato.Tick(13);
        EXPECT_EQ(vibrato.channel().periodDelta, c.restarts ? 0 : -56);

        XmCell tremoloRow = c.thirdRow;
        tremoloRow.effect = Fx('7');
        SongRun tremolo(RowsSong(
            {MakeCell(C4, 1, 0, 'E', 0x70 | c.waveform), EffectCell('7', 0x48), tremoloRow}));
        tremolo.Tick(14);
        EXPECT_EQ(tremolo.channel().volumeDelta, c.restarts ? 0 : 29);
    }
}

// The tremolo's offset is heard on tick 0 too, at the position the last tick left.
TEST(WaveformEffects, TremoloActsOnTickZeroWithoutMoving) {
    SongRun run(RowsSong({MakeCell(C4, 1, 0x30, '7', 0x48), EffectCell('7', 0x48)}));
    Values positions;
    Values deltas;
    for (int tick = 0; tick < 9; ++tick) {
        run.Tick();
        positions.push_back(run.channel().tremoloPosition);
        deltas.push_back(run.channel().volumeDelta);
    }
    EXPECT_EQ(positions, (Values{0, 4, 8, 12, 16, 20, 20, 24, 28}));
    EXPECT_EQ(deltas, (Values{0, 0, 12, 22, 29, 32, 29, 29, 22}));
    EXPECT_EQ(run.channel().volume, 32);
}

// Tick 0 only takes the phase lengths; the phases count on the later ticks, T00 keeps them.
TEST(WaveformEffects, TremorCountsOnTheLaterTicksAcrossRows) {
    SongRun run(RowsSong({MakeCell(C4, 1, 0, 'T', 0x12), EffectCell('T', 0)}));
    EXPECT_EQ(run.Collect(12, VolumeDelta),
              (Values{0, 0, 0, -32, -32, -32, -32, 0, 0, -32, -32, -32}));
}

TEST(WaveformEffects, TremorThatWasNeverSetAlternates) {
    SongRun run(RowsSong({MakeCell(C4, 1, 0, 'T', 0)}));
    EXPECT_EQ(run.Collect(3, VolumeDelta), (Values{0, 0, -32}));
    EXPECT_EQ(run.voice().volume, 0);
    EXPECT_EQ(run.Collect(3, VolumeDelta), (Values{0, -32, 0}));
}

// Row 0 T03 ends in the silent phase: the channel stays muted on the next row until a volume
// command, a tremolo or an instrument reset.
TEST(WaveformEffects, ATremorEndingSilentHoldsTheMute) {
    const std::vector<TremorMuteCase> cases = {
        {"an empty row", {}, {-32, -32}, {1, 1}},
        {"volume byte 0x50", MakeCell(0, 0, 0x50, '0', 0), {0, 0}, {0, 0}},
        {"C40", EffectCell('C', 0x40), {0, 0}, {0, 0}},
        {"an instrument", NoteCell(0, 1), {0, 0}, {0, 0}},
        {"A10 on tick 1", EffectCell('A', 0x10), {-32, 0}, {1, 0}},
        {"A00 on tick 1", EffectCell('A', 0), {-32, 0}, {1, 0}},
        {"500 on tick 1", EffectCell('5', 0), {-32, 0}, {1, 0}},
        {"601 on tick 1", EffectCell('6', 0x01), {-32, 0}, {1, 0}},
        {"volume byte 0x61 on tick 1", MakeCell(0, 0, 0x61, '0', 0), {-32, 0}, {1, 0}},
        {"volume byte 0x70 on tick 1", MakeCell(0, 0, 0x70, '0', 0), {-32, 0}, {1, 0}},
        {"volume byte 0x81", MakeCell(0, 0, 0x81, '0', 0), {0, 0}, {0, 0}},
        {"volume byte 0x90", MakeCell(0, 0, 0x90, '0', 0), {0, 0}, {0, 0}},
        {"EA1", EffectCell('E', 0xA1), {0, 0}, {0, 0}},
        {"EB0", EffectCell('E', 0xB0), {0, 0}, {0, 0}},
        {"700", EffectCell('7', 0), {0, 0}, {0, 0}},
        {"G40 does not", EffectCell('G', 0x40), {-32, -32}, {1, 1}},
        {"R81 does not", EffectCell('R', 0x81), {-32, -32}, {1, 1}},
        {"EC1 does not", EffectCell('E', 0xC1), {-32, 0}, {1, 1}},  // the cut volume is 0
        {"volume byte 0xC0 does not", MakeCell(0, 0, 0xC0, '0', 0), {-32, -32}, {1, 1}},
    };
    ExpectTremorMuteCases(PlainInstrument(PlainSample(32)), cases);
}

// The arpeggio counts its steps back from the end of each pass of `speed` ticks: the last
// tick of a pass plays x, the one before y, the one before that the note. A pattern delay
// repeats the passes.
TEST(WaveformEffects, ArpeggioOrderByTheTicksLeftInThePass) {
    struct Case {
        uint16_t speed;
        uint8_t patternDelay;  // EEy in channel 1, 0 for none
        std::string offsets;   // per tick of the row: '0' the note, 'x' +3, 'y' +7 semitones
    };
    const Case cases[] = {
        {3, 0, "0yx"},          {4, 0, "00yx"},    {5, 0, "0x0yx"},
        {6, 0, "0yx0yx"},       {7, 0, "00yx0yx"}, {8, 0, "0x0yx0yx"},
        {6, 1, "0yx0yx0yx0yx"}, {1, 2, "0xx"},     {2, 0, "0x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " EE" << int{c.patternDelay});
        std::vector<XmPlacedCell> cells = {{0, 0, MakeCell(C4, 1, 0, '0', 0x37)}};
        if (c.patternDelay != 0) cells.push_back({0, 1, EffectCell('E', 0xE0 | c.patternDelay)});
        SongRun run(OnePatternSong(cells, c.speed));
        std::string offsets;
        for (int32_t delta : run.Collect(static_cast<int>(c.offsets.size()), PeriodDelta)) {
            offsets += delta == 0 ? '0' : delta == 192 ? 'x' : delta == 448 ? 'y' : '?';
        }
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(run.module().tick, 0) << "the row has exactly these ticks";
    }
}

TEST(WaveformEffects, ArpeggioWithoutAParameterLeavesThePitchAlone) {
    SongRun run(RowsSong({MakeCell(C4, 1, 0, '0', 0x37), EffectCell('0', 0)}));
    EXPECT_EQ(run.Collect(12, PeriodDelta), (Values{0, 448, 192, 0, 448, 192, 0, 0, 0, 0, 0, 0}));
}

// In Amiga mode the arpeggio's period steps use the channel's finetune, which an E5y beside
// the note set, not the sample's.
TEST(WaveformEffects, AmigaArpeggioUsesTheFinetuneOfTheNote) {
    SongRun run(RowsSong({MakeCell(C4, 1, 0, 'E', 0x5F), EffectCell('0', 0x37)}, 0));
    run.Tick(6);
    ASSERT_EQ(run.channel().finetune, 112);
    const Values deltas = run.Collect(3, PeriodDelta);
    EXPECT_EQ(deltas, (Values{0, NotePeriod(55, 112) - NotePeriod(48, 112),
                              NotePeriod(51, 112) - NotePeriod(48, 112)}));
    EXPECT_NE(deltas[1], NotePeriod(55, 0) - NotePeriod(48, 0));
}

// After a slide the arpeggio counts from the nearest semitone of the channel's grid: row 0
// C-4 01 .. 111 (relative note 17, realNote 65) slides 3520 to 3180, whose nearest note is 70
// (3200); 0CC then plays 12 semitones above it: 748, not 768.
TEST(WaveformEffects, ArpeggioAfterASlideCountsFromTheNearestSemitone) {
    XmSample sample = PlainSample();
    sample.relativeNote = 17;
    XmSong song = RowsSong({MakeCell(C4, 1, 0, '1', 0x11), EffectCell('0', 0xCC)});
    song.instruments = {PlainInstrument(sample)};
    SongRun run(song);
    run.Tick(6);
    ASSERT_EQ(run.channel().period, 3180);
    EXPECT_EQ(run.Collect(6, PeriodDelta), (Values{0, 748, 748, 0, 748, 748}));
}

// Plays a song at speed 3 whose row 0 slides and whose row 1 holds 00C: checks the period the
// slide left, then the arpeggio's delta on tick 1 of row 1 (y) and on tick 2 (x).
void ExpectArpeggioAfterSlide(const XmSong& song, int32_t period, int32_t withY, int32_t withX) {
    SongRun run(song);
    run.Tick(5);
    ASSERT_EQ(run.channel().period, period);
    EXPECT_EQ(run.channel().periodDelta, withY);
    run.Tick();
    EXPECT_EQ(run.channel().periodDelta, withX);
}

struct OffGridCase {
    uint8_t slide;  // 1xx at speed 3: two slides of 4 x xx
    int32_t period;
    int32_t withY;  // tick 1 of the next row: y = 12 semitones
    int32_t withX;  // tick 2: x = 0, still counted from the nearest semitone
};

// Linear C-4 (4608) slid up by 0, 24, 32 (half-way: the lower note) and 40 periods, then 00C
// at speed 3.
TEST(WaveformEffects, ArpeggioOffTheGridRoundsToTheNearestNoteHalfWayDown) {
    const OffGridCase cases[] = {
        {0, 4608, 768, 0},
        {3, 4584, 744, -24},
        {4, 4576, 736, -32},
        {5, 4568, 792, 24},
    };
    for (const OffGridCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "slide " << int{c.slide});
        XmSong song = RowsSong({MakeCell(C4, 1, 0, '1', c.slide), EffectCell('0', 0x0C)});
        song.tempo = 3;
        ExpectArpeggioAfterSlide(song, c.period, c.withY, c.withX);
    }
}

struct GridCase {
    std::string name;
    uint8_t note;
    int8_t finetune;
    XmCell slide;  // row 0 at speed 3: two slides of 4 x xx
    int32_t period;
    int32_t withY;  // tick 1 of the next row, 00C: y = 12 semitones
    int32_t withX;  // tick 2: x = 0
};

// The grid is 7680 - finetune / 2, the halving truncated toward zero (-3 gives 7681, so C-4 at
// 4609 lies on it), and the nearest semitone is a floor division, also for periods above the
// grid's top (7800 is nearest to 7808, one semitone below note 0).
TEST(WaveformEffects, ArpeggioGridOfTheFinetuneAndBeyondNote0) {
    const GridCase cases[] = {
        {"finetune -3, on its grid", C4, -3, NoteCell(C4), 4609, 768, 0},
        {"finetune 3, on its grid", C4, 3, NoteCell(C4), 4607, 768, 0},
        {"C-0 slid down to 7800", 1, 0, MakeCell(1, 1, 0, '2', 0x0F), 7800, 760, -8},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        XmSample sample = PlainSample();
        sample.finetune = c.finetune;
        XmSong song = RowsSong({c.slide, EffectCell('0', 0x0C)});
        song.instruments = {PlainInstrument(sample)};
        song.tempo = 3;
        ExpectArpeggioAfterSlide(song, c.period, c.withY, c.withX);
    }
}

// Amiga mode: the nearest note is the first whose period half a semitone higher the period
// reaches. C-4 (1712) slid up by 20 stays nearest to note 48; by 60 it is nearest to note 49.
TEST(WaveformEffects, AmigaArpeggioAfterASlideCountsFromTheNearestNote) {
    const struct {
        uint8_t slide;
        int32_t period;
        int32_t note;
    } cases[] = {{1, 1692, 48}, {3, 1652, 49}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slide " << int{c.slide});
        SongRun run(RowsSong({MakeCell(C4, 1, 0, '1', c.slide), EffectCell('0', 0x37)}, 0));
        run.Tick(6);
        ASSERT_EQ(run.channel().period, c.period);
        ASSERT_GE(c.period, NotePeriod(c.note, 64));
        ASSERT_LT(c.period, NotePeriod(c.note - 1, 64));
        EXPECT_EQ(run.Collect(3, PeriodDelta), (Values{0, NotePeriod(c.note + 7, 0) - c.period,
                                                       NotePeriod(c.note + 3, 0) - c.period}));
    }
}

// The step of a note played plainly, for comparison with the arpeggio's.
uint32_t PlainStep(uint8_t note, uint16_t flags, int8_t finetune) {
    XmSample sample = PlainSample();
    sample.finetune = finetune;
    XmSong song = RowsSong({NoteCell(note)}, flags);
    song.instruments = {PlainInstrument(sample)};
    SongRun run(song);
    run.Tick();
    return run.voice().stepFraction;
}

// Arpeggio 037 at speed 6: the note, +7, +3, the note, +7, +3 semitones, in both modes.
TEST(WaveformEffects, ArpeggioPlaysTheNotesThreeAndSevenSemitonesUp) {
    for (uint16_t flags : {1, 0}) {
        for (int8_t finetune : {0, 50, -90}) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << " finetune " << int{finetune});
            XmSample sample = PlainSample();
            sample.finetune = finetune;
            XmSong song = RowsSong({MakeCell(C4, 1, 0, '0', 0x37)}, flags);
            song.instruments = {PlainInstrument(sample)};
            SongRun run(song);
            const Values steps = run.Collect(
                6, [](const Channel& c) { return static_cast<int32_t>(c.voice->stepFraction); });
            const uint32_t note = PlainStep(C4, flags, finetune);
            const uint32_t third = PlainStep(C4 + 3, flags, finetune);
            const uint32_t fifth = PlainStep(C4 + 7, flags, finetune);
            const uint32_t expected[] = {note, fifth, third, note, fifth, third};
            for (int tick = 0; tick < 6; ++tick) {
                EXPECT_EQ(static_cast<uint32_t>(steps[tick]), expected[tick]) << "tick " << tick;
            }
        }
    }
}

}  // namespace
}  // namespace qor
