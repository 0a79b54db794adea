// Seeking lands exactly where an unbroken play from the start stands: to a frame, forward or
// back, and to the first frame of an order entry; a refused seek leaves play where it was.
#include <gtest/gtest.h>

#include <vector>

#include "tests/output/golden_song.h"
#include "tests/qorxm/handle_fixture.h"

namespace qor {
namespace {

// Frames in each unbroken render; it must reach past every range compared below, since std::equal
// reads as far into it as the other render is long.
constexpr size_t Played = 150000;

std::vector<int16_t> Unbroken(const XmSong& song, uint32_t rate = QORXM_RATE_DEFAULT) {
    Handle player = LoadHandle(WriteXm(song));
    // EXPECT, not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_EQ(qorxm_set_rate(player.get(), rate), QORXM_OK);
    return RenderPieces(player.get(), Played);
}

TEST(Seek, ToAFrameGoesOnAsUnbrokenPlay) {
    const std::vector<int16_t> unbroken = Unbroken(golden::Song());
    Handle player = LoadHandle(WriteXm(golden::Song()));
    // Puts play at 60000, so the first target, 100001, is a seek forward. Each pass then renders
    // up to frame 149993, which makes the later targets seeks back, the repeated 12345 included.
    RenderPieces(player.get(), 60000);
    for (const uint64_t frame : {100001u, 884u, 0u, 12345u, 12345u, 99999u}) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(qorxm_seek_frame(player.get(), frame), QORXM_OK);
        qorxm_position position{};
        ASSERT_EQ(qorxm_get_position(player.get(), &position), QORXM_OK);
        EXPECT_EQ(position.frame, frame);
        // Stops 7 frames short of the unbroken render's end: from 100001 that leaves 49992 frames
        // to compare.
        const std::vector<int16_t> after = RenderPieces(player.get(), Played - frame - 7, {777});
        // Samples are interleaved left and right, so frame n starts at index 2 * n.
        EXPECT_TRUE(std::equal(after.begin(), after.end(), unbroken.begin() + 2 * frame));
    }
}

TEST(Seek, AtAnotherRateToo) {
    const std::vector<int16_t> unbroken = Unbroken(golden::Song(), 48000);
    Handle player = LoadHandle(WriteXm(golden::Song()));
    // Frames count at the output rate, so both renders need 48000 for frame 70001 to be the same
    // moment.
    ASSERT_EQ(qorxm_set_rate(player.get(), 48000), QORXM_OK);
    ASSERT_EQ(qorxm_seek_frame(player.get(), 70001), QORXM_OK);
    const std::vector<int16_t> after = RenderPieces(player.get(), Played - 70001);
    EXPECT_TRUE(std::equal(after.begin(), after.end(), unbroken.begin() + 2 * 70001));
}

TEST(Seek, ToAnOrderLandsOnItsFirstFrame) {
    const XmSong song = TwoToneSong();
    const std::vector<int16_t> unbroken = Unbroken(song);
    // 8 rows x 3 ticks of 787 frames per order entry.
    const uint64_t entry = 8 * 3 * (110250 / 140);
    Handle player = LoadHandle(WriteXm(song));
    // With 18888 frames per entry the targets are frames 37776, 0, 56664 and 18888, reached
    // alternately from before and after.
    for (const int order : {2, 0, 3, 1}) {
        SCOPED_TRACE(order);
        ASSERT_EQ(qorxm_seek_order(player.get(), order), QORXM_OK);
        qorxm_position position{};
        ASSERT_EQ(qorxm_get_position(player.get(), &position), QORXM_OK);
        EXPECT_EQ(position.frame, order * entry);
        EXPECT_EQ(position.order, order);
        EXPECT_EQ(position.pattern, song.orders[order]);
        EXPECT_EQ(position.row, 0);
        EXPECT_EQ(position.tick, 0);
        const std::vector<int16_t> after = RenderPieces(player.get(), 10000);
        EXPECT_TRUE(std::equal(after.begin(), after.end(), unbroken.begin() + 2 * order * entry));
    }
}

TEST(Seek, RefusalsLeavePlayWhereItWas) {
    XmSong song = TwoToneSong();
    song.patterns[0].Put(7, 2, {0, 0, 0, 0x0B, 3});  // order 0 jumps to order 3: 1 and 2 unplayed
    Handle player = LoadHandle(WriteXm(song));
    // A single pass gives play an end, which the frame seeks below test from both sides.
    ASSERT_EQ(qorxm_set_passes(player.get(), 1), QORXM_OK);
    qorxm_facts facts{};
    ASSERT_EQ(qorxm_get_facts(player.get(), &facts), QORXM_OK);
    RenderPieces(player.get(), 3000);
    // Order 1 is in the song but play never reaches it, hence out of range; 4 and -1 are no
    // entries of the four at all, hence an argument error.
    EXPECT_EQ(qorxm_seek_order(player.get(), 1), QORXM_ERROR_OUT_OF_RANGE);
    EXPECT_EQ(qorxm_seek_order(player.get(), 4), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_seek_order(player.get(), -1), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_seek_frame(player.get(), facts.pass_frames + 1), QORXM_ERROR_OUT_OF_RANGE);
    qorxm_position position{};
    ASSERT_EQ(qorxm_get_position(player.get(), &position), QORXM_OK);
    EXPECT_EQ(position.frame, 3000u);
    // The end itself is a valid target, one frame before the refused one, and nothing is left to
    // render there.
    EXPECT_EQ(qorxm_seek_frame(player.get(), facts.pass_frames), QORXM_OK);
    int16_t frame[2];
    EXPECT_EQ(qorxm_render(player.get(), frame, 1), 0u);
    EXPECT_EQ(qorxm_seek_order(nullptr, 0), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_seek_frame(nullptr, 0), QORXM_ERROR_ARGUMENT);
}

}  // namespace
}  // namespace qor
