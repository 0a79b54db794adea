// Rows and cells at the edges of what a module can hold.
#include <gtest/gtest.h>

#include <cstdint>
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
        EXPECT_EQ(run.voice().splitVolume, 0);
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
    delete[] slot.cells;
    slot.cells = nullptr;
    slot.rowCount = 0;
    return module;
}

TEST(CellLessPatternSlot, ARowPastItsEndTouchesNoChannel) {
    SongRun run(SongThroughACellLessSlot());
    EXPECT_EQ(run.Positions(3), (std::vector<std::pair<int, int>>{{0, 0}, {1, 20}, {2, 0}}));
    EXPECT_EQ(run.channel().fadeoutVolume, 65536 - 2 * 32)
        << "only the rows of orders 0 and 2 ran the fade-out";
}

}  // namespace
}  // namespace qor
