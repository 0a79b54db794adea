// Rows and cells at the edges of what a module can hold.
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
}  // namespace qor
