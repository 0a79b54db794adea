// Rows and cells at the edges of what a module can hold: stored notes above key-off, pattern
// slots without cells, and pannings that slide for a very long time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "tests/sequencer/sequencer_fixture.h"

namespace qor {
namespace {

using namespace sequencer_test;

// A stored note of 98..254 reaches the sequencer as stored: it is a new note that plays the
// silent placeholder, moving the sounding note to the partner slot.
TEST(StoredNotes, NotesAboveKeyOffStartTheSilentPlaceholder) {
    for (uint8_t note : {98, 150, 254}) {
        SCOPED_TRACE(int{note});
        SongRun run(OnePatternSong({{0, 0, NoteCell(C4)}, {1, 0, NoteCell(note)}}));
        run.Tick(6);
        ASSERT_EQ(run.voice().sample, run.sample());
        run.Tick();
        EXPECT_EQ(run.channel().note, note - 1);
        EXPECT_EQ(run.voice().slot, 32);
        EXPECT_EQ(run.voice().sample, &dummySample);
        EXPECT_EQ(run.voice().volume, 0);
        EXPECT_EQ(run.state().voices[0].sample, run.sample()) << "the old note fades out";
    }
}

// Order 0 releases the key and breaks to row 20 of order 1, whose slot has neither rows nor
// cells; order 2 is an empty pattern. One tick per row, fade-out 32 a tick.
ModulePtr SongThroughACellLessSlot() {
    XmSong song;
    song.channelCount = 2;
    song.tempo = 1;
    song.orders = {0, 1, 2};
    song.patterns.resize(3);
    song.patterns[0].Put(0, 0, MakeCell(C4, 1, 0, 'K', 0)).Put(0, 1, EffectCell('D', 0x20));
    XmInstrument instrument = PlainInstrument();
    instrument.fadeout = 16;
    song.instruments = {instrument};
    ModulePtr module = LoadSong(song);
    if (module == nullptr) return module;
    Pattern& slot = module->patterns[1];
    std::free(slot.cells);
    slot.cells = nullptr;
    slot.rowCount = 0;
    return module;
}

TEST(CellLessPatternSlot, ARowPastItsEndTouchesNoChannel) {
    SongRun run(SongThroughACellLessSlot());
    run.channel().fadeoutVolume = 65536;  // the instrument beside the key-off keeps it
    EXPECT_EQ(run.Positions(3), (std::vector<std::pair<int, int>>{{0, 0}, {1, 20}, {2, 0}}));
    EXPECT_EQ(run.channel().fadeoutVolume, 65536 - 2 * 32)
        << "only the rows of orders 0 and 2 ran the fade-out";
}

// The volume-column panning slides have no bound, but a run of 0xEF (or 0xDF) rows long
// enough to reach the end of the 32-bit range must not make a later Pxy slide overflow.
// Both slides act on tick 1 of their rows.
struct FarPanningCase {
    const char* name;
    int32_t startPanning;
    uint8_t volumeSlide;
    uint8_t panningSlide;
    int32_t heard;
};

TEST(UnboundedPanning, SlidesNearTheIntegerEndsStayOnTheirSide) {
    const FarPanningCase cases[] = {
        {"right", std::numeric_limits<int32_t>::max() - 10, 0xEF, 0x10, 255},
        {"left", std::numeric_limits<int32_t>::min() + 10, 0xDF, 0x01, 0},
    };
    for (const FarPanningCase& c : cases) {
        SCOPED_TRACE(c.name);
        SongRun run(OnePatternSong({{0, 0, MakeCell(0, 0, c.volumeSlide, '0', 0)},
                                    {1, 0, EffectCell('P', c.panningSlide)}},
                                   2));
        run.channel().panning = c.startPanning;
        run.Tick(4);
        EXPECT_EQ(run.voice().panning, c.heard);
    }
}

}  // namespace
}  // namespace qor
