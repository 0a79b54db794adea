// Where play goes: rows, speed and pattern delay, jumps, breaks and loops in one row, the
// end of the song, and rows the pattern does not hold.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/sequencer/sequencer_fixture.h"

namespace qor {
namespace {

using namespace sequencer_test;
using Positions = std::vector<std::pair<int, int>>;

// Nine order entries, entry i playing pattern i of 16 rows, at one tick per row.
XmSong NineEntrySong(const std::vector<PlacedEffect>& effects, uint16_t restart = 2) {
    // The default restart entry is 2, so a wrap to the restart position can be told apart from a
    // jump to entry 0.
    return EffectsSong({0, 1, 2, 3, 4, 5, 6, 7, 8}, 9, effects, restart, 1);
}

// Both ends are included: Rows(0, 4, 8) gives five positions, and a first row above the last gives
// none.
Positions Rows(int order, int first, int last) {
    Positions rows;
    for (int row = first; row <= last; ++row) rows.emplace_back(order, row);
    return rows;
}

Positions Joined(std::vector<Positions> parts) {
    Positions all;
    for (const Positions& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Each effect is written as pattern, row, channel, letter and parameter. The expected positions
// are (order, row) pairs, one per tick, and their number sets how long the case runs.
struct JumpCase {
    std::string name;
    std::vector<PlacedEffect> effects;
    Positions expected;
};

TEST(TickDriver, JumpsBreaksAndLoopsChooseTheNextRow) {
    // When two effects in a row disagree, the higher channel has the last word on what both of
    // them set. A break parameter is read as two decimal digits: 0x12 is row 12, 0x0F is 0 x 10 +
    // 15 = 15, and a result above 63 becomes row 0. Row 63 is accepted although the patterns have
    // 16 rows, so it lasts one tick and entry 2 follows. A loop count of 2 means going back twice.
    const JumpCase cases[] = {
        {"no effects", {}, Joined({Rows(0, 0, 15), Rows(1, 0, 1)})},
        {"break D10 then jump B03 keeps the jump's row 0",
         {{0, 0, 0, 'D', 0x10}, {0, 0, 1, 'B', 3}},
         {{0, 0}, {3, 0}, {3, 1}}},
        {"jump B03 then break D10 keeps the jump's order",
         {{0, 0, 0, 'B', 3}, {0, 0, 1, 'D', 0x10}},
         {{0, 0}, {3, 10}, {3, 11}}},
        {"D12 goes to row 12 of the next entry", {{0, 0, 0, 'D', 0x12}}, {{0, 0}, {1, 12}}},
        {"D0F goes to row 15", {{0, 0, 0, 'D', 0x0F}}, {{0, 0}, {1, 15}, {2, 0}}},
        {"D99 goes to row 0", {{0, 0, 0, 'D', 0x99}}, {{0, 0}, {1, 0}}},
        {"D63 is the last row allowed", {{0, 0, 0, 'D', 0x63}}, {{0, 0}, {1, 63}, {2, 0}}},
        {"D64 becomes row 0", {{0, 0, 0, 'D', 0x64}}, {{0, 0}, {1, 0}}},
        {"B09 past the song goes to entry 0",
         {{0, 1, 0, 'B', 9}},
         {{0, 0}, {0, 1}, {0, 0}, {0, 1}}},
        {"the end of the last entry goes to the restart position",
         {{0, 0, 0, 'B', 8}},
         Joined({{{0, 0}}, Rows(8, 0, 15), Rows(2, 0, 1)})},
        {"a break in the last entry goes to entry 0, not to the restart position",
         {{0, 0, 0, 'B', 8}, {8, 0, 0, 'D', 0x05}},
         {{0, 0}, {8, 0}, {0, 5}}},
        {"E60 and E62: rows 4 to 8 play three times",
         {{0, 4, 0, 'E', 0x60}, {0, 8, 0, 'E', 0x62}},
         Joined({Rows(0, 0, 8), Rows(0, 4, 8), Rows(0, 4, 8), Rows(0, 9, 10)})},
        {"a loop and a later jump: the jump wins",
         {{0, 4, 0, 'E', 0x60}, {0, 8, 0, 'E', 0x62}, {0, 8, 1, 'B', 2}},
         Joined({Rows(0, 0, 8), Rows(2, 0, 1)})},
        {"a jump and a later loop: the loop's row in the jump's pattern",
         {{0, 4, 1, 'E', 0x60}, {0, 8, 1, 'E', 0x62}, {0, 8, 0, 'B', 2}},
         Joined({Rows(0, 0, 8), Rows(2, 4, 5)})},
        {"the loop row is the channel's and survives a new pattern",
         {{0, 3, 0, 'E', 0x60}, {0, 5, 0, 'B', 1}, {1, 1, 0, 'E', 0x61}},
         Joined({Rows(0, 0, 5), Rows(1, 0, 1), Rows(1, 3, 4)})},
    };
    for (const JumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(NineEntrySong(c.effects));
        EXPECT_EQ(run.Positions(static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST(TickDriver, ARowLastsSpeedTicks) {
    SongRun run(OnePatternSong({}, 3));
    // The seventh tick is the first one of row 2: 3 + 3 + 1.
    EXPECT_EQ(run.Positions(7),
              (Positions{{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 2}}));
}

TEST(TickDriver, RestartPositionOutsideTheSongStartsItAgain) {
    ModulePtr module = LoadSong(NineEntrySong({{0, 0, 0, 'B', 8}}));
    ASSERT_NE(module, nullptr);
    // Written after loading, so the driver itself meets an entry far past the nine in the song.
    // The 18 ticks are one on entry 0, sixteen on entry 8 and one after the wrap.
    module->restartPosition = 40;
    SongRun run(std::move(module));
    EXPECT_EQ(run.Positions(18), Joined({{{0, 0}}, Rows(8, 0, 15), {{0, 0}}}));
}

// Cells are given as row, channel and content; `ticks` is the length of row 0 with its delay
// included.
struct DelayCase {
    std::string name;
    std::vector<XmPlacedCell> cells;
    int ticks;
};

// Ticks until the row after row 0 is read, at speed 6.
int FirstRowLength(const std::vector<XmPlacedCell>& cells) {
    SongRun run(OnePatternSong(cells, 6, 3));
    int ticks = 0;
    // The limit ends the loop if play stays on row 0; the result is then 999, which matches no
    // case.
    while (run.module().row == 0 && ticks < 1000) {
        run.Tick();
        ++ticks;
    }
    // The tick that reads the next row has been counted too: a plain row at speed 6 leaves the
    // loop after 7 ticks and gives 6.
    return ticks - 1;
}

TEST(TickDriver, SpeedAndPatternDelaySetTheRowLength) {
    // A delay of y adds y times the speed in force when its channel is handled: 6 + 2 x 6 = 18 for
    // EE2. With EE1 on channel 0 and F03 on channel 1 the delay is fixed at 6 before the speed
    // drops, so the row lasts 3 + 6 = 9; in the other order it lasts 3 + 3 = 6.
    const DelayCase cases[] = {
        {"plain row", {}, 6},
        {"EE2 at speed 6", {{0, 0, EffectCell('E', 0xE2)}}, 18},
        {"the last EEy wins", {{0, 0, EffectCell('E', 0xE2)}, {0, 1, EffectCell('E', 0xE1)}}, 12},
        {"EEy uses the speed of its own channel's turn",
         {{0, 0, EffectCell('E', 0xE1)}, {0, 1, EffectCell('F', 3)}},
         9},
        {"a speed change before EEy",
         {{0, 0, EffectCell('F', 3)}, {0, 1, EffectCell('E', 0xE1)}},
         6},
        {"F1F sets speed 31", {{0, 0, EffectCell('F', 0x1F)}}, 31},
        {"F00: every tick is a first tick", {{0, 0, EffectCell('F', 0)}}, 1},
        {"F00 and EEy: no delay", {{0, 0, EffectCell('F', 0)}, {0, 1, EffectCell('E', 0xE3)}}, 1},
        {"F20 is a tempo, not a speed", {{0, 0, EffectCell('F', 0x20)}}, 6},
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FirstRowLength(c.cells), c.ticks);
    }
}

TEST(TickDriver, SpeedZeroMovesOneRowPerTick) {
    SongRun run(OnePatternSong({{1, 0, EffectCell('F', 0)}}, 6));
    // Row 0 uses up its six ticks at the old speed; the zero takes hold on row 1.
    run.Tick(6);
    EXPECT_EQ(run.Positions(4), (Positions{{0, 1}, {0, 2}, {0, 3}, {0, 4}}));
    EXPECT_EQ(run.module().speed, 0);
    EXPECT_EQ(run.module().tick, 0);
}

TEST(TickDriver, NegativeSpeedMovesOneRowPerTick) {
    SongRun run(OnePatternSong({}, 6));
    // Set before the first tick, so row 0 already lasts a single tick, as it would at speed 0.
    run.module().speed = -5;
    EXPECT_EQ(run.Positions(3), (Positions{{0, 0}, {0, 1}, {0, 2}}));
}

TEST(TickDriver, TempoCommandSetsTheTickLength) {
    // The lengths are 110250 / BPM (2.5 x 44100 / BPM) rounded down: 110250 / 134 = 822.76 gives
    // 822. Parameter 0x20 is the lowest that counts as a tempo.
    const std::pair<uint8_t, uint32_t> cases[] = {{0x20, 3445}, {125, 882}, {134, 822}, {255, 432}};
    for (const auto& [bpm, frames] : cases) {
        SCOPED_TRACE(int{bpm});
        SongRun run(OnePatternSong({{0, 0, EffectCell('F', bpm)}}, 6));
        run.Tick();
        EXPECT_EQ(run.module().samplesPerTick, frames);
        EXPECT_EQ(run.module().speed, 6);
    }
}

// After a pattern loop's jump back, a pattern that runs out goes on at the loop row of the
// next order entry. Order 0 holds E60 on row 12 and D00 on row 15, order 1 E62 on row 3; at
// speed 1 each tick is a row.
TEST(TickDriver, APatternEndAfterALoopJumpGoesOnAtTheLoopRow) {
    SongRun run(EffectsSong(
        {0, 1}, 2, {{0, 12, 0, 'E', 0x60}, {0, 15, 0, 'D', 0x00}, {1, 3, 0, 'E', 0x62}}, 0, 1));
    run.Tick(16 + 3);
    EXPECT_EQ(run.module().row, 2);
    run.Tick();
    EXPECT_EQ(run.channel().patternLoopCount, 2);
    EXPECT_EQ(run.module().nextRow, 12);
    EXPECT_EQ(run.module().loopBreakRow, 12);
    run.Tick(4);
    EXPECT_EQ(run.module().row, 15);
    EXPECT_EQ(run.module().nextOrder, 0);
    EXPECT_EQ(run.module().nextRow, 12);
    EXPECT_EQ(run.module().loopBreakRow, 0);
    EXPECT_EQ(run.Positions(10), Joined({Rows(0, 12, 15), Rows(1, 0, 3), Rows(1, 12, 13)}));
}

// Patterns of 8 rows, E60 on row 2 of order 0 and E61 on row 3 of order 1: the row of the
// loop's jump back survives its last pass until the pattern's end. A D05 after the E61 in the
// same row goes elsewhere and forgets it.
TEST(TickDriver, TheLoopRowSurvivesTheLoopsLastPassButNotABreak) {
    for (bool withBreak : {false, true}) {
        SCOPED_TRACE(withBreak ? "with D05" : "without");
        XmSong song = EffectsSong({0, 1, 2}, 3, {{0, 2, 0, 'E', 0x60}, {1, 3, 0, 'E', 0x61}}, 0, 1);
        for (XmPattern& pattern : song.patterns) pattern.rowCount = 8;
        if (withBreak) song.patterns[1].Put(3, 1, EffectCell('D', 0x05));
        SongRun run(song);
        run.Tick(8);
        const Positions expected = withBreak
                                       ? Joined({Rows(1, 0, 3), Rows(2, 5, 7)})
                                       : Joined({Rows(1, 0, 3), Rows(1, 2, 7), Rows(2, 2, 3)});
        EXPECT_EQ(run.Positions(static_cast<int>(expected.size())), expected);
    }
}

// Key-off on row 0, then the fade-out runs on every tick of every row that is processed. The
// instrument beside the key-off does not restart the fade-out, so the tests start it at full
// level, as an earlier note would have left it.
XmSong FadingSong() {
    XmInstrument instrument = PlainInstrument();
    instrument.fadeout = 16;  // 32 a tick
    // D20 on channel 0 leads to row 20 of a 16-row pattern, while the key-off sits on channel 1.
    // At one tick per row, the fade-out volume then counts the rows in which channel 1 was
    // processed.
    XmSong song = NineEntrySong({{0, 0, 0, 'D', 0x20}});
    song.instruments = {instrument};
    song.patterns[0].Put(0, 1, MakeCell(C4, 1, 0, 'K', 0));
    return song;
}

TEST(TickDriver, ARowPastThePatternEndPlaysAsAnEmptyRow) {
    SongRun run(FadingSong());
    run.channel(1).fadeoutVolume = 65536;
    EXPECT_EQ(run.Positions(3), (Positions{{0, 0}, {1, 20}, {2, 0}}));
    EXPECT_EQ(run.channel(1).fadeoutVolume, 65536 - 3 * 32);
}

TEST(TickDriver, APatternWithoutRowsPlaysOneEmptyRow) {
    ModulePtr module = LoadSong(FadingSong());
    ASSERT_NE(module, nullptr);
    module->patterns[1].rowCount = 0;
    SongRun run(std::move(module));
    run.channel(1).fadeoutVolume = 65536;
    EXPECT_EQ(run.Positions(3), (Positions{{0, 0}, {1, 20}, {2, 0}}));
    EXPECT_EQ(run.channel(1).fadeoutVolume, 65536 - 3 * 32);
}

TEST(TickDriver, AMissingPatternSlotTouchesNoChannel) {
    ModulePtr module = LoadSong(FadingSong());
    ASSERT_NE(module, nullptr);
    module->orderTable[1] = 200;
    SongRun run(std::move(module));
    run.channel(1).fadeoutVolume = 65536;
    EXPECT_EQ(run.Positions(3), (Positions{{0, 0}, {1, 20}, {2, 0}}));
    EXPECT_EQ(run.channel(1).fadeoutVolume, 65536 - 2 * 32);
}

}  // namespace
}  // namespace qor
