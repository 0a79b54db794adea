// Slides tick by tick: volume, panning and global volume with their memories; the
// portamentos and their limits; tone portamento from the effect and from the volume column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/sequencer/sequencer_fixture.h"

namespace qor {
namespace {

using namespace sequencer_test;

// Volume, Period and Panning are passed as plain function pointers to ExpectSlides and on to
// SongRun::Collect, which gives one value per tick. They read the channel's own state, not what
// the voice is given.
int32_t Volume(const Channel& channel) {
    return channel.volume;
}
// With linear periods a semitone is 64 units and a smaller period is a higher pitch. Cell note 1
// gives 7680 and cell note 96 gives 7680 - 95 * 64 = 1600; C-4 is 4608 and C-5 is 3840.
int32_t Period(const Channel& channel) {
    return channel.period;
}
// This value can lie outside 0 to 255 after volume column slides; the voice's panning is the one
// held to that range.
int32_t Panning(const Channel& channel) {
    return channel.panning;
}

// Rows 0, 1, 2, ... of channel 0 hold the cells; row 0 starts C-4 of a sample at volume 32.
XmSong SlideSong(const std::vector<XmCell>& rows, uint16_t flags = 1) {
    // Flags 1 selects linear periods, and 0 selects Amiga periods. The choice changes every
    // expected period: cell note 96 slides from 1600 in one and from 113 in the other.
    XmSong song = InstrumentSong(PlainInstrument(PlainSample(32)), rows);
    song.flags = flags;
    return song;
}

// The length of `expected` also decides how many ticks are played, so a row whose six values are
// left out is simply not checked.
struct SlideCase {
    std::string name;
    std::vector<XmCell> rows;
    Values expected;  // after each tick of the rows, six a row
};

// Each call builds its own song and run, so no effect memory or channel state passes from one case
// to the next. The flags must match the kind of period in the expected values.
void ExpectSlides(const SlideCase& c, int32_t (*field)(const Channel&), uint16_t flags = 1) {
    SCOPED_TRACE(c.name);
    SongRun run(SlideSong(c.rows, flags));
    EXPECT_EQ(run.Collect(static_cast<int>(c.expected.size()), field), c.expected);
}

// The first of each row's six values is the tick that reads the row, where ordinary slides do not
// move yet; the other five each move one step. Fine slides do the opposite: they act on the first
// tick and then hold.
TEST(SlideEffects, VolumeSlidesAndTheirSharedMemory) {
    // In the first case A04 takes 32 down by 5 * 4 to 12 and A40 takes it back to 32. 500 and 600
    // then go on up by 4, to 52 and to the stop at 64. In the fine slide case the volume byte 0x2E
    // sets 30 and EA3 makes it 33; the first EB0 has no memory yet and changes nothing, EB2 gives
    // 31, EA0 repeats 3 for 34, and the last EB0 repeats 2 for 32.
    const SlideCase cases[] = {
        {"A04, A40, then 500 and 600 use A's memory",
         {MakeCell(C4, 1, 0, 'A', 0x04), EffectCell('A', 0x40), EffectCell('5', 0),
          EffectCell('6', 0)},
         {32, 28, 24, 20, 16, 12, 12, 16, 20, 24, 28, 32,
          32, 36, 40, 44, 48, 52, 52, 56, 60, 64, 64, 64}},
        {"A0F stops at 0; with both nibbles only x counts",
         {MakeCell(C4, 1, 0, 'A', 0x0F), EffectCell('A', 0x23), EffectCell('A', 0)},
         {32, 17, 2, 0, 0, 0, 0, 2, 4, 6, 8, 10, 10, 12, 14, 16, 18, 20}},
        {"a 5xy and a 6xy memory serve A",
         {MakeCell(C4, 1, 0, '5', 0x03), EffectCell('A', 0), EffectCell('6', 0x10),
          EffectCell('A', 0)},
         {32, 29, 26, 23, 20, 17, 17, 14, 11, 8, 5, 2, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10, 11, 12}},
        {"fine slides act once, EAy and EBy each with its own memory",
         {MakeCell(C4, 1, 0x2E, 'E', 0xA3), EffectCell('E', 0xB0), EffectCell('E', 0xB2),
          EffectCell('E', 0xA0), EffectCell('E', 0xB0)},
         {33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 33, 31, 31, 31,
          31, 31, 31, 34, 34, 34, 34, 34, 34, 32, 32, 32, 32, 32, 32}},
        {"volume column slides act on every tick but the first, the fine ones once",
         {MakeCell(C4, 1, 0x62, '0', 0), MakeCell(0, 0, 0x74, '0', 0), MakeCell(0, 0, 0x82, '0', 0),
          MakeCell(0, 0, 0x93, '0', 0)},
         {32, 30, 28, 26, 24, 22, 22, 26, 30, 34, 38, 42,
          40, 40, 40, 40, 40, 40, 43, 43, 43, 43, 43, 43}},
        {"a volume column slide from 40",
         {MakeCell(C4, 1, 0, 'C', 40), MakeCell(0, 0, 0x64, '0', 0)},
         {40, 40, 40, 40, 40, 40, 40, 36, 32, 28, 24, 20}},
        {"volume column slides stop at 0 and 64",
         {MakeCell(C4, 1, 0x7F, '0', 0), MakeCell(0, 0, 0x6F, '0', 0)},
         {32, 47, 62, 64, 64, 64, 64, 49, 34, 19, 4, 0}},
        {"the fine slides stop at 0 and 64",
         {MakeCell(C4, 1, 0, 'E', 0xAF), EffectCell('E', 0xA0), EffectCell('E', 0xA0),
          MakeCell(0, 0, 0x10, 'E', 0xB1)},
         {47, 47, 47, 47, 47, 47, 62, 62, 62, 62, 62, 62,
          64, 64, 64, 64, 64, 64, 0,  0,  0,  0,  0,  0}},
    };
    for (const SlideCase& c : cases) ExpectSlides(c, Volume);
}

TEST(SlideEffects, PanningSlides) {
    // 8xx sets the starting point on a row's first tick, and the slide starts from there on the
    // second. In the last case 802 gives 2 and 0xD4 takes off 4 five times, ending at -18; 8FA
    // then gives 250 and 0xEF adds 15 five times, ending at 325.
    const SlideCase cases[] = {
        {"P20 raises by 2, P02 lowers by 2, P00 keeps the memory",
         {MakeCell(C4, 1, 0, 'P', 0x20), EffectCell('P', 0x02), EffectCell('P', 0)},
         {128, 130, 132, 134, 136, 138, 138, 136, 134, 132, 130, 128, 128, 126, 124, 122, 120,
          118}},
        {"P with both nibbles only raises",
         {MakeCell(C4, 1, 0, 'P', 0x23)},
         {128, 130, 132, 134, 136, 138}},
        {"P stops at 255",
         {MakeCell(C4, 1, 0, '8', 0xF0), EffectCell('P', 0xF0)},
         {240, 240, 240, 240, 240, 240, 240, 255, 255, 255, 255, 255}},
        {"P stops at 0",
         {MakeCell(C4, 1, 0, '8', 0x08), EffectCell('P', 0x0F)},
         {8, 8, 8, 8, 8, 8, 8, 0, 0, 0, 0, 0}},
        {"volume column panning slides have no bound",
         {MakeCell(C4, 1, 0xD4, '8', 0x02), MakeCell(0, 0, 0xEF, '8', 0xFA)},
         {2, -2, -6, -10, -14, -18, 250, 265, 280, 295, 310, 325}},
    };
    for (const SlideCase& c : cases) ExpectSlides(c, Panning);
}

TEST(SlideEffects, PanningOutsideItsRangeIsHeldWhenHeard) {
    // These are the cells of the unbounded case in PanningSlides, so the channel holds -18 after
    // the first row and 325 after the second. The voice must get 0 and 255 instead.
    SongRun run(SlideSong({MakeCell(C4, 1, 0xD4, '8', 0x02), MakeCell(0, 0, 0xEF, '8', 0xFA)}));
    run.Tick(6);
    EXPECT_EQ(run.voice().panning, 0);
    run.Tick(6);
    EXPECT_EQ(run.voice().panning, 255);
}

TEST(SlideEffects, GlobalVolumeSlideAndItsMemory) {
    const std::vector<XmCell> rows = {MakeCell(C4, 1, 0, 'G', 0x10), EffectCell('H', 0x20),
                                      EffectCell('H', 0x03),         EffectCell('H', 0),
                                      EffectCell('H', 0x23),         EffectCell('H', 0xF0)};
    SongRun run(SlideSong(rows));
    // G10 sets 16, H20 adds 2 a tick up to 26, and H03 takes off 3 down to 11. H00 repeats the 3
    // and stops at 0, where 2 - 3 would be -1. H23 uses only its high nibble, and HF0 goes 10, 25,
    // 40, 55 and then 64 instead of 70.
    const Values expected = {16, 16, 16, 16, 16, 16, 16, 18, 20, 22, 24, 26,
                             26, 23, 20, 17, 14, 11, 11, 8,  5,  2,  0,  0,
                             0,  2,  4,  6,  8,  10, 10, 25, 40, 55, 64, 64};
    Values global;
    // Global volume belongs to the module, not to a channel, so the accessors that Collect takes
    // cannot read it and the values are gathered by hand.
    for (size_t i = 0; i < expected.size(); ++i) {
        run.Tick();
        global.push_back(run.module().globalVolume);
    }
    EXPECT_EQ(global, expected);
}

// The slide sets no update bit: a voice hears the new global volume at its next volume update.
TEST(SlideEffects, GlobalVolumeSlideReachesVoicesAtTheirNextVolumeUpdate) {
    SongRun run(OnePatternSong({{0, 0, NoteCell(C4)}, {0, 1, EffectCell('H', 0x08)}}));
    run.Tick();
    EXPECT_EQ(run.voice(0).volume, 128);
    // Five steps of 8 bring the global volume from 64 to 24 while the voice keeps the level it was
    // given on the first tick.
    run.Tick(5);
    EXPECT_EQ(run.module().globalVolume, 24);
    EXPECT_EQ(run.voice(0).volume, 128);
    // The seventh tick begins the next row. The voice now follows the global volume: 128 * 24 / 64
    // = 48.
    run.Tick();
    EXPECT_EQ(run.voice(0).volume, 48);
}

TEST(SlideEffects, PortamentosAndTheirLimits) {
    // 1xx and 2xx move the period by four times their parameter on each tick but the first: 110
    // takes off 64, and 1FF takes off 1020, so 1600 becomes 580 and then stops at 56. E1y and E2y
    // also use four units per step, so E12 gives 4600, but X1y and X2y use one, so X12 gives 4606.
    // X35 is neither kind and leaves the period at 4610.
    const SlideCase linear[] = {
        {"110 then 100 from the memory",
         {MakeCell(C4, 1, 0, '1', 0x10), EffectCell('1', 0)},
         {4608, 4544, 4480, 4416, 4352, 4288, 4288, 4224, 4160, 4096, 4032, 3968}},
        {"1xx stops at 56", {MakeCell(96, 1, 0, '1', 0xFF)}, {1600, 580, 56, 56, 56, 56}},
        {"2xx has no upper limit",
         {MakeCell(1, 1, 0, '2', 0xFF)},
         {7680, 8700, 9720, 10740, 11760, 12780}},
        {"1xx and 2xx keep separate memories",
         {MakeCell(C4, 1, 0, '1', 0x01), EffectCell('2', 0x02), EffectCell('1', 0),
          EffectCell('2', 0)},
         {4608, 4604, 4600, 4596, 4592, 4588, 4588, 4596, 4604, 4612, 4620, 4628,
          4628, 4624, 4620, 4616, 4612, 4608, 4608, 4616, 4624, 4632, 4640, 4648}},
        {"fine portamentos act once, with their own memories",
         {MakeCell(C4, 1, 0, 'E', 0x12), EffectCell('E', 0x10), EffectCell('E', 0x23),
          EffectCell('E', 0x20), EffectCell('E', 0x10)},
         {4600, 4600, 4600, 4600, 4600, 4600, 4592, 4592, 4592, 4592,
          4592, 4592, 4604, 4604, 4604, 4604, 4604, 4604, 4616, 4616,
          4616, 4616, 4616, 4616, 4608, 4608, 4608, 4608, 4608, 4608}},
        {"extra fine portamentos: one unit per step, own memories",
         {MakeCell(C4, 1, 0, 'X', 0x12), EffectCell('X', 0x10), EffectCell('X', 0x23),
          EffectCell('X', 0x20), EffectCell('X', 0x35)},
         {4606, 4606, 4606, 4606, 4606, 4606, 4604, 4604, 4604, 4604,
          4604, 4604, 4607, 4607, 4607, 4607, 4607, 4607, 4610, 4610,
          4610, 4610, 4610, 4610, 4610, 4610, 4610, 4610, 4610, 4610}},
        {"fine portamentos have no lower limit",
         {MakeCell(96, 1, 0, 'E', 0x1F), EffectCell('E', 0x10), EffectCell('E', 0x10)},
         {1540, 1540, 1540, 1540, 1540, 1540, 1480, 1480, 1480, 1480, 1480, 1480, 1420, 1420, 1420,
          1420, 1420, 1420}},
    };
    for (const SlideCase& c : linear) ExpectSlides(c, Period);
    // The final 0 clears the linear flag. The note then starts at 113, and one step of 64 would
    // give 49, so the limit of 56 already holds on the second tick.
    ExpectSlides({"Amiga periods stop at 56 too",
                  {MakeCell(96, 1, 0, '1', 0x10)},
                  {113, 56, 56, 56, 56, 56}},
                 Period, 0);
}

TEST(SlideEffects, APortamentoReplacesTheVibratoOffsetOfTheVolumeColumn) {
    SongRun run(SlideSong({MakeCell(C4, 1, 0xA8, '0', 0), MakeCell(0, 0, 0xB8, '1', 0x01)}));
    // The first row only prepares the vibrato; the offsets are collected over the second, where
    // 0xB8 and 101 stand in the same cell.
    run.Tick(6);
    const Values deltas = run.Collect(6, [](const Channel& c) { return c.periodDelta; });
    EXPECT_EQ(deltas, (Values{0, 0, 0, 0, 0, 0}));
    // A position that has moved shows that the vibrato did run, so the zero offsets above are not
    // just those of an idle vibrato.
    EXPECT_NE(run.channel().vibratoPosition, 0);
}

TEST(SlideEffects, TonePortamento) {
    // C-4 to C-5 is 768 units, and 310 moves 64 a tick, so the target is reached after 12 steps:
    // five in each of two rows and two in the third. A last step that would pass the target lands
    // on it: with 0xF2, 3904 - 128 would be 3776, but the period becomes 3840. With 0xF1 beside
    // 300 both move by 64, which makes 128 a tick. 501 keeps the speed of 320, since its own
    // parameter is for the volume only.
    const SlideCase cases[] = {
        {"310 then 300 stops exactly on the target",
         {NoteCell(C4), MakeCell(C5, 0, 0, '3', 0x10), EffectCell('3', 0), EffectCell('3', 0)},
         {4608, 4608, 4608, 4608, 4608, 4608, 4608, 4544, 4480, 4416, 4352, 4288,
          4288, 4224, 4160, 4096, 4032, 3968, 3968, 3904, 3840, 3840, 3840, 3840}},
        {"downwards",
         {NoteCell(C5), MakeCell(C4, 0, 0, '3', 0x40)},
         {3840, 3840, 3840, 3840, 3840, 3840, 3840, 4096, 4352, 4608, 4608, 4608}},
        {"the volume column's tone portamento goes on at 64 units per y",
         {NoteCell(C4), MakeCell(C5, 0, 0, '3', 0x10), MakeCell(0, 0, 0xF2, '0', 0)},
         {4608, 4608, 4608, 4608, 4608, 4608, 4608, 4544, 4480, 4416, 4352, 4288, 4288, 4160, 4032,
          3904, 3840, 3840}},
        {"0xF0 keeps the speed",
         {NoteCell(C4), MakeCell(C5, 0, 0, '3', 0x10), MakeCell(0, 0, 0xF0, '0', 0)},
         {4608, 4608, 4608, 4608, 4608, 4608, 4608, 4544, 4480, 4416, 4352, 4288, 4288, 4224, 4160,
          4096, 4032, 3968}},
        {"the volume column and the effect both step",
         {NoteCell(C4), MakeCell(C5, 0, 0xF1, '3', 0)},
         {4608, 4608, 4608, 4608, 4608, 4608, 4608, 4480, 4352, 4224, 4096, 3968}},
        {"5xy slides the volume on the way",
         {NoteCell(C4), MakeCell(C5, 0, 0, '3', 0x20), EffectCell('5', 0x01)},
         {4608, 4608, 4608, 4608, 4608, 4608, 4608, 4480, 4352, 4224, 4096, 3968, 3968, 3840, 3840,
          3840, 3840, 3840}},
    };
    for (const SlideCase& c : cases) ExpectSlides(c, Period);
}

TEST(SlideEffects, TonePortamentoNeverRetriggers) {
    SongRun run(
        SlideSong({NoteCell(C4), MakeCell(C5, 0, 0, '5', 0x01), MakeCell(C4, 0, 0xF4, '0', 0)}));
    // The first row triggers C-4 and is left out, so only the two tone portamento rows are
    // collected.
    run.Tick(6);
    const Values slots = run.Collect(12, [](const Channel& c) { return c.voice->slot; });
    // A trigger would move the channel to another voice slot, as the plain G-4 does in the next
    // test. Parentheses matter here: Values(12, 0) is twelve zeros, while braces would make a list
    // of two values.
    EXPECT_EQ(slots, Values(12, 0));
    // Cell notes count from 1 and the channel's note from 0, so 48 is still the C-4 of the first
    // row, although C-5 and C-4 were read since.
    EXPECT_EQ(run.channel().note, 48);
    // The volume part of 501 still works without a trigger: five steps of 1 in its row.
    EXPECT_EQ(run.channel().volume, 32 - 5);
}

// A 0xFy volume byte makes a tone-portamento row as 3xx does, and only a note in such a row
// names a target: a plain note leaves it, a row without a note keeps it, and with no target
// yet the period stays. Values after each row's last tick.
TEST(SlideEffects, TonePortamentoTargetsComeOnlyFromNotesInItsRows) {
    // A target of 0 means that no tone portamento row has named a note yet. The slot tells a
    // trigger from a slide: 0 is the first note's voice, and 32 shows that a second note was
    // started.
    struct RowEnd {
        int32_t period;
        int32_t target;
        int32_t slot;
    };
    struct Case {
        std::string name;
        std::vector<XmCell> rows;
        std::vector<RowEnd> ends;
    };
    // E-4 lies 4 * 64 units from C-4, at period 4352, and G-4 lies 7 * 64 units away, at 4160.
    const uint8_t E4 = C4 + 4;
    const uint8_t G4 = C4 + 7;
    // 301 moves 4 units a tick, so its row ends at 4608 - 20 = 4588, and 0xF0 goes back by the
    // same 20 to 4608. In the third case 3FF covers the 256 units to E-4 in one step; the plain
    // G-4 then sets the period to 4160 but leaves the target at 4352, which 310 reaches in three
    // steps.
    const Case cases[] = {
        {"0xF1 slides to its note without a trigger",
         {NoteCell(C4), MakeCell(C5, 0, 0xF1, '0', 0)},
         {{4608, 0, 0}, {4288, 3840, 0}}},
        {"0xF0 keeps the speed of 301",
         {NoteCell(C4), MakeCell(E4, 0, 0, '3', 0x01), MakeCell(C4, 0, 0xF0, '0', 0)},
         {{4608, 0, 0}, {4588, 4352, 0}, {4608, 4608, 0}}},
        {"a plain note leaves the target, a later 310 slides back to it",
         {NoteCell(C4), MakeCell(E4, 0, 0, '3', 0xFF), NoteCell(G4), EffectCell('3', 0x10)},
         {{4608, 0, 0}, {4352, 4352, 0}, {4160, 4352, 32}, {4352, 4352, 32}}},
        {"no target yet: 3FF without a note leaves the period",
         {NoteCell(C4), EffectCell('3', 0xFF)},
         {{4608, 0, 0}, {4608, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(SlideSong(c.rows));
        for (size_t row = 0; row < c.ends.size(); ++row) {
            // Six ticks are one row at this speed, so each check sees the state after the row's
            // last slide step.
            run.Tick(6);
            EXPECT_EQ(run.channel().period, c.ends[row].period) << "row " << row;
            EXPECT_EQ(run.channel().portaTargetPeriod, c.ends[row].target) << "row " << row;
            EXPECT_EQ(run.voice().slot, c.ends[row].slot) << "row " << row;
        }
    }
}

// 310 slides back up by 64 a tick and stops on E-4 after 3 ticks.
TEST(SlideEffects, TonePortamentoBackToAnOlderTargetStopsOnIt) {
    const uint8_t E4 = C4 + 4;
    const uint8_t G4 = C4 + 7;
    SongRun run(SlideSong(
        {NoteCell(C4), MakeCell(E4, 0, 0, '3', 0xFF), NoteCell(G4), EffectCell('3', 0x10)}));
    // Three whole rows pass first, leaving the period at G-4 with E-4 still the target.
    run.Tick(18);
    EXPECT_EQ(run.Collect(6, Period), (Values{4160, 4224, 4288, 4352, 4352, 4352}));
}

// Beside a 0xFy byte the cell's note and instrument are a target, not a new note; beside a
// note delay the byte makes no tone portamento and the note is played.
TEST(SlideEffects, AVolumeColumnTonePortamentoKeepsTheNoteAndInstrumentExceptBesideEDy) {
    const uint8_t D4 = C4 + 2;
    XmSong song = SlideSong({NoteCell(C4), MakeCell(D4, 2, 0xF1, '0', 0)});
    // The second instrument's sample has volume 20, so the volume check below can tell it from the
    // playing one's 32.
    song.instruments.push_back(PlainInstrument(PlainSample(20)));
    SongRun sliding(song);
    // Seven ticks are the whole first row and the first tick of the second, when the cell has been
    // read but nothing has slid. D-4 is 128 units away, so two steps of 64 finish the slide in the
    // collect below.
    sliding.Tick(7);
    EXPECT_EQ(sliding.channel().note, 48);
    EXPECT_EQ(sliding.channel().instrumentIndex, 0);
    EXPECT_EQ(sliding.channel().volume, 32) << "the instrument resets from the playing sample";
    EXPECT_EQ(sliding.channel().period, 4608);
    EXPECT_EQ(sliding.voice().slot, 0);
    EXPECT_EQ(sliding.Collect(5, Period), (Values{4544, 4480, 4480, 4480, 4480}));

    // ED1 holds the note back by one tick, so it starts on the second tick of its row, the eighth
    // in all.
    SongRun delayed(SlideSong({NoteCell(C4), MakeCell(D4, 0, 0xF1, 'E', 0xD1)}));
    delayed.Tick(8);
    EXPECT_EQ(delayed.channel().note, 50);
    EXPECT_EQ(delayed.voice().slot, 32);
    // The period is D-4's at once; a slide would show 4544 on this tick.
    EXPECT_EQ(delayed.channel().period, 4480);
    // The rest of the row must not move the period either.
    delayed.Tick(4);
    EXPECT_EQ(delayed.channel().period, 4480);
}

}  // namespace
}  // namespace qor
