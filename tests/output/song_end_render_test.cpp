// The song-end detector watching RenderBlock: the blocks come out exactly as without it, and
// it finds the pass end that the sequencer run alone measures.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "player/sequencer/song_end.h"
#include "tests/output/rendering_player.h"
#include "tests/support/module_fixture.h"
#include "tests/support/one_sample_instrument.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

constexpr uint8_t NoteC4 = 49;
constexpr uint8_t EffectJump = 11;         // B
constexpr uint8_t EffectSetTempo = 15;     // F
constexpr uint8_t EffectExtended = 14;     // E
constexpr uint8_t EffectGlobalSlide = 17;  // H

// Two entries of 16 rows with notes, a tempo change, a pattern loop and a jump back.
XmSong WatchedSong() {
    XmSong song;
    song.channelCount = 2;
    song.tempo = 3;
    song.bpm = 134;
    song.orders = {0, 1};
    XmPattern pattern;
    pattern.rowCount = 16;
    song.patterns = {pattern, pattern};
    song.patterns[0]
        .Put(0, 0, {NoteC4, 1, 0, 0, 0})
        .Put(2, 1, {0, 0, 0, EffectExtended, 0x60})
        .Put(5, 1, {0, 0, 0, EffectExtended, 0x62})
        .Put(7, 1, {0, 0, 0, EffectSetTempo, 97});
    song.patterns[1].Put(3, 0, {NoteC4 + 7, 1, 0, 0, 0}).Put(11, 1, {0, 0, 0, EffectJump, 0});
    XmSample sample;
    sample.frames.assign(3000, 0);
    for (size_t i = 0; i < sample.frames.size(); ++i) sample.frames[i] = (i % 32) * 6 - 96;
    sample.loop = XmLoop::Forward;
    sample.loopLength = 3000;
    song.instruments.push_back(OneSampleInstrument(sample));
    return song;
}

TEST(SongEndRender, WatchingChangesNoSampleAndFindsTheMeasuredEnd) {
    const XmSong song = WatchedSong();
    constexpr int Blocks = 300;  // more than two passes, less than three

    RenderingPlayer plain(song);
    const std::vector<int16_t> expected = plain.Blocks(Blocks);

    RenderingPlayer watched(song);
    SongEndDetector detector;
    detector.Reset(*watched.module, 2);
    watched.player->songEnd = &detector;
    EXPECT_EQ(watched.Blocks(Blocks), expected);
    ASSERT_TRUE(detector.Done());
    EXPECT_EQ(detector.PassesEnded(), 2u);

    ModulePtr measured = LoadSong(song);
    ASSERT_NE(measured, nullptr);
    auto state = std::make_unique<SequencerState>();
    const uint64_t onePass = MeasurePasses(*measured, *state, 1).frames;
    EXPECT_EQ(MeasurePasses(*measured, *state, 2).frames, detector.DoneFrame());
    // The second pass plays at the slower tempo the first one set.
    EXPECT_GT(detector.DoneFrame(), 2 * onePass);
}

TEST(SongEndRender, AModuleMeasuredFirstRendersAsAFreshLoad) {
    // Row 0 slides the global volume with the memory of a slide (none at the start of play),
    // row 5 leaves the memory at 2 for the next pass.
    XmSong song = WatchedSong();
    song.patterns[0].Put(0, 1, {0, 0, 0, EffectGlobalSlide, 0x00});
    song.patterns[0].Put(5, 0, {0, 0, 0, EffectGlobalSlide, 0x02});
    RenderingPlayer fresh(song);
    const std::vector<int16_t> expected = fresh.Blocks(100);

    RenderingPlayer measured(song);
    auto state = std::make_unique<SequencerState>();
    MeasurePasses(*measured.module, *state, 1);
    ResetPlaybackState(*measured.module, measured.player->sequencer);
    EXPECT_TRUE(measured.Blocks(100) == expected);
}

}  // namespace
}  // namespace qor
