// The song-end detector: where one pass ends (rows already played, jumps, breaks, the end of
// the order table, pattern loops and delays), the pass length in frames, later passes, and
// what measuring leaves behind.
#include "player/sequencer/song_end.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/sequencer/sequencer_fixture.h"
#include "tests/support/hostile_songs.h"

namespace qor {
namespace {

using namespace sequencer_test;

constexpr uint64_t FramesPerTick = 882;  // BPM 125

// Order entry i plays pattern orders[i]; `patterns` patterns of 16 rows, at `speed`.
XmSong PassSong(std::vector<uint8_t> orders, int patterns, const std::vector<PlacedEffect>& effects,
                uint16_t restart = 0, uint16_t speed = 2) {
    return EffectsSong(std::move(orders), patterns, effects, restart, speed);
}

uint64_t Measure(const XmSong& song, uint32_t passes = 1) {
    ModulePtr module = LoadSong(song);
    if (module == nullptr) throw std::runtime_error("the fixture song does not load");
    auto state = std::make_unique<SequencerState>();
    return MeasurePasses(*module, *state, passes).frames;
}

struct PassCase {
    std::string name;
    XmSong song;
    uint64_t rows;        // rows of the first pass, each of `speed` ticks
    uint64_t secondRows;  // rows of the second pass
};

TEST(SongEnd, OnePassEndsWhereTheSongComesBack) {
    const PassCase cases[] = {
        {"plain song of two entries", PassSong({0, 1}, 2, {}), 32, 32},
        {"B00 back to the start", PassSong({0, 1, 2}, 3, {{2, 7, 0, 'B', 0}}), 40, 40},
        {"B01 at the end to the restart position", PassSong({0, 1, 2}, 3, {{2, 15, 1, 'B', 1}}, 1),
         48, 32},
        {"D08 into a row not played yet goes on", PassSong({0, 1}, 2, {{0, 3, 0, 'D', 0x08}}), 12,
         12},
        {"D03 into a row already played ends it",
         PassSong({0, 1, 2, 3}, 4, {{0, 0, 0, 'B', 2}, {2, 4, 0, 'B', 1}, {1, 2, 0, 'D', 0x03}}), 9,
         5},
        {"the order table runs out to a restart position never played",
         PassSong({0, 1, 2}, 3, {{0, 4, 0, 'B', 2}}, 1), 21, 32},
        {"a restart position past the end starts the song again", PassSong({0, 1}, 2, {}, 5), 32,
         32},
        {"a break out of the last entry to a row never played: the order table ran out",
         PassSong({0, 1, 2}, 3, {{0, 2, 0, 'B', 2}, {2, 7, 0, 'D', 0x05}}), 11, 35},
        // After a loop's last jump back, the pattern's end goes on at the loop row: the second
        // pass of these one-pattern songs starts there, not at row 0.
        {"E60 and E62: rows 4 to 8 play three times",
         PassSong({0}, 1, {{0, 4, 0, 'E', 0x60}, {0, 8, 0, 'E', 0x62}}), 26, 22},
        {"nested loops in one pattern",
         PassSong({0}, 1,
                  {{0, 0, 0, 'E', 0x60},
                   {0, 7, 0, 'E', 0x61},
                   {0, 2, 1, 'E', 0x60},
                   {0, 4, 1, 'E', 0x62}}),
         36, 34},
        {"a second loop after the first has run out of its count",
         PassSong({0}, 1,
                  {{0, 0, 0, 'E', 0x60},
                   {0, 7, 0, 'E', 0x61},
                   {0, 2, 1, 'E', 0x60},
                   {0, 4, 1, 'E', 0x62},
                   {0, 8, 0, 'E', 0x60},
                   {0, 10, 0, 'E', 0x63}}),
         45, 17},
        {"a loop and a jump back in one row: the jump ends it",
         PassSong({0, 1}, 2, {{1, 2, 0, 'E', 0x60}, {1, 5, 0, 'E', 0x62}, {1, 5, 1, 'B', 0}}), 22,
         22},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t rowFrames = 2 * FramesPerTick;
        EXPECT_EQ(Measure(c.song), c.rows * rowFrames);
        EXPECT_EQ(Measure(c.song, 2), (c.rows + c.secondRows) * rowFrames);
    }
}

TEST(SongEnd, APatternDelayHoldsTheRowWithoutEndingThePass) {
    // Speed 4; EE2 on row 3 makes it 12 ticks long.
    const XmSong song = PassSong({0}, 1, {{0, 3, 0, 'E', 0xE2}}, 0, 4);
    EXPECT_EQ(Measure(song), (16 * 4 + 8) * FramesPerTick);
}

TEST(SongEnd, SpeedAndTempoChangesCountEveryTickAtItsLength) {
    // Speed 2 on rows 0 to 3, 3 on rows 4 to 7, 1 from row 8 on; BPM 64 (1722 frames a
    // tick) from row 12, the tick that sets it included.
    const XmSong song =
        PassSong({0}, 1, {{0, 4, 0, 'F', 3}, {0, 8, 0, 'F', 1}, {0, 12, 1, 'F', 64}}, 0, 2);
    const uint64_t before = (4 * 2 + 4 * 3 + 4 * 1) * FramesPerTick;
    EXPECT_EQ(Measure(song), before + 4 * 1722);
}

TEST(SongEnd, SpeedZeroMovesOnOneRowATick) {
    const XmSong song = PassSong({0}, 1, {{0, 0, 0, 'F', 0}}, 0, 2);
    EXPECT_EQ(Measure(song), 16 * FramesPerTick);
}

TEST(SongEnd, AnEndlessRowStillEndsAPass) {
    // Row 0 jumps to itself: the pass is that one row.
    const XmSong song = PassSong({0}, 1, {{0, 0, 0, 'B', 0}}, 0, 3);
    EXPECT_EQ(Measure(song), 3 * FramesPerTick);
    EXPECT_EQ(Measure(song, 5), 5 * 3 * FramesPerTick);
}

TEST(SongEnd, WatchingTickByTickFindsTheSameEnd) {
    const XmSong song = PassSong({0, 1}, 2, {{1, 9, 0, 'B', 0}});
    SongRun run(song);
    SongEndDetector detector;
    detector.Reset(run.module());
    uint64_t ticks = 0;
    while (!detector.Done()) {
        detector.OnTick(run.module(), StartTick(run.module(), run.state()));
        ++ticks;
    }
    // The pass is 26 rows of 2 ticks; the tick that ended it is the next pass's first.
    EXPECT_EQ(ticks, 26u * 2 + 1);
    EXPECT_EQ(detector.DoneFrame(), 26u * 2 * FramesPerTick);
    EXPECT_EQ(detector.PassesEnded(), 1u);
    EXPECT_EQ(detector.FramesSeen(), (26u * 2 + 1) * FramesPerTick);
    EXPECT_EQ(run.module().orderPosition, 0);
    EXPECT_EQ(run.module().row, 0);
}

TEST(SongEnd, MeasuringLeavesTheSamplesAsTheyWere) {
    XmSong song = PassSong({0}, 1, {});
    song.patterns[0].Put(1, 0, MakeCell(C4, 1, 0, 'E', 0x57));
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    const int8_t before = module->instruments[0].samples[0]->finetune;
    auto state = std::make_unique<SequencerState>();
    EXPECT_EQ(MeasurePasses(*module, *state).frames, 32 * FramesPerTick);
    EXPECT_EQ(module->instruments[0].samples[0]->finetune, before);
}

// The passes' end found by watching every tick of the sequencer, as a render finds it.
uint64_t WatchEveryTick(const XmSong& song, uint32_t passes) {
    SongRun run(song);
    SongEndDetector detector;
    detector.Reset(run.module(), passes);
    while (!detector.Done()) detector.OnTick(run.module(), StartTick(run.module(), run.state()));
    return detector.DoneFrame();
}

TEST(SongEnd, MeasuringRowByRowFindsTheEndThatEveryTickFinds) {
    // Flow effects beside effects of the later ticks (note delay and cut, retrigger, tremor,
    // arpeggio, slides), which must change nothing of the length.
    const std::vector<PlacedEffect> later = {
        {0, 1, 1, 'E', 0xD3}, {0, 2, 1, 'E', 0x92}, {0, 3, 1, 'T', 0x21}, {0, 4, 1, '0', 0x37},
        {0, 5, 1, 'A', 0x0F}, {0, 6, 1, 'E', 0xC1}, {1, 1, 1, 'R', 0x81}, {1, 2, 1, '1', 0x10}};
    struct Case {
        const char* name;
        std::vector<PlacedEffect> effects;
        uint16_t speed;
    };
    const Case cases[] = {
        {"plain", {}, 3},
        {"speed and tempo changes", {{0, 4, 0, 'F', 7}, {0, 9, 0, 'F', 0}, {1, 3, 0, 'F', 200}}, 2},
        {"pattern delays", {{0, 3, 0, 'E', 0xE5}, {1, 0, 0, 'E', 0xEF}, {1, 7, 0, 'E', 0xE1}}, 4},
        {"loops, a break and a jump",
         {{0, 2, 0, 'E', 0x60}, {0, 5, 0, 'E', 0x63}, {0, 9, 0, 'D', 0x04}, {1, 12, 0, 'B', 1}},
         2},
        {"speed 0 and a delay", {{0, 1, 0, 'F', 0}, {0, 2, 0, 'E', 0xE3}, {1, 5, 0, 'F', 5}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PlacedEffect> effects = c.effects;
        effects.insert(effects.end(), later.begin(), later.end());
        const XmSong song = PassSong({0, 1, 0}, 2, effects, 1, c.speed);
        for (uint32_t passes : {1u, 3u})
            EXPECT_EQ(Measure(song, passes), WatchEveryTick(song, passes));
    }
}

PassLength MeasureLoaded(const XmSong& song, const std::function<bool()>& stopAsked = {}) {
    ModulePtr module = LoadSong(song);
    if (module == nullptr) throw std::runtime_error("the fixture song does not load");
    auto state = std::make_unique<SequencerState>();
    return MeasurePasses(*module, *state, 1, stopAsked);
}

TEST(SongEnd, RowsOfManyTicksAreMeasuredWhole) {
    const PassLength slowest = MeasureLoaded(SlowestSpeedSong());
    EXPECT_EQ(slowest.outcome, PassLength::Outcome::Measured);
    EXPECT_EQ(slowest.frames, 64u * 32767 * 3);
    const PassLength delayed = MeasureLoaded(DelayOnEveryRowSong());
    EXPECT_EQ(delayed.outcome, PassLength::Outcome::Measured);
    EXPECT_EQ(delayed.frames, 64u * 32767 * 16 * 3);
}

TEST(SongEnd, LoopsThatWouldNeverLetAPassEndEndItAtTheBoundOfRows) {
    // Every channel loops in loops of its own: the pass is cut at 2,097,152 rows of one tick
    // of 3 frames, where 256 times the song's 65,536 rows would be 16.7 million.
    const PassLength pass = MeasureLoaded(NestedLoopsSong());
    EXPECT_EQ(pass.outcome, PassLength::Outcome::Measured);
    EXPECT_EQ(pass.frames, (uint64_t{1} << 21) * 3);
    // A song of 1,024 rows ends its pass at 256 times them.
    XmSong small = NestedLoopsSong();
    small.orders.resize(4);
    EXPECT_EQ(MeasureLoaded(small).frames, 256u * 1024 * 3);
}

TEST(SongEnd, APassLongerThanTheLimitIsEndless) {
    const PassLength pass = MeasureLoaded(PastTheMeasuredLimitSong());
    EXPECT_EQ(pass.outcome, PassLength::Outcome::Endless);
    EXPECT_GT(pass.frames, PassLengthLimit);
    // The same rows in eight order entries fit: 22 h.
    XmSong shorter = PastTheMeasuredLimitSong();
    shorter.orders.resize(8);
    const PassLength fits = MeasureLoaded(shorter);
    EXPECT_EQ(fits.outcome, PassLength::Outcome::Measured);
    EXPECT_EQ(fits.frames, 8u * 256 * 31 * 16 * (110250 / 32));
}

TEST(SongEnd, AMeasurementStopsWhenAskedAndSaysSo) {
    // Rows of one tick, so that many rows are measured between two questions.
    XmSong song = PastTheMeasuredLimitSong();
    song.tempo = 1;
    song.patterns[0].cells.clear();
    int asked = 0;
    const PassLength stopped = MeasureLoaded(song, [&] { return ++asked == 3; });
    EXPECT_EQ(stopped.outcome, PassLength::Outcome::Stopped);
    EXPECT_EQ(asked, 3);
    EXPECT_GT(stopped.frames, 0u);
    EXPECT_EQ(MeasureLoaded(song, [] { return false; }).outcome, PassLength::Outcome::Measured);
}

}  // namespace
}  // namespace qor
