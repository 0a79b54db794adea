// Rendering through the public calls: the player's own frames whatever the pieces asked for,
// the float form of the same mix, passes, output rates and muted channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "player/module/module.h"
#include "player/sequencer/song_end.h"
#include "tests/output/golden_song.h"
#include "tests/qorxm/handle_fixture.h"
#include "tests/support/block_row_song.h"
#include "tests/support/module_fixture.h"
#include "tests/support/saw_instrument.h"

namespace qor {
namespace {

// 300 blocks of 884 frames are 265200 frames, about 6 seconds at 44100 Hz.
constexpr int Blocks = 300;
constexpr size_t BlockFrameCount = 884;

TEST(Render, GivesTheRingsFramesInAnyPieces) {
    for (const XmSong& song : {golden::Song(), TwoToneSong()}) {
        const std::vector<int16_t> ring = RingRender(song, Blocks);
        // The first list asks for exactly one block at a time. The second starts off the block
        // boundaries and asks for one frame less and one more than a block, and the third spans
        // many blocks in one call.
        const std::vector<std::vector<size_t>> pieces = {
            {BlockFrameCount}, {1, 7, 883, 885, 13, 3000}, {100000}};
        for (const auto& piece : pieces) {
            SCOPED_TRACE(piece.size());
            Handle player = LoadHandle(WriteXm(song));
            // Compared as a plain truth value, so a mismatch does not print two vectors of 530400
            // samples each.
            EXPECT_TRUE(RenderPieces(player.get(), Blocks * BlockFrameCount, piece) == ring);
        }
    }
}

// Every block of 884 frames starts with a row: the position after any count of frames is that
// of the next frame, also where the tick it belongs to has not been mixed yet.
TEST(Render, PositionIsThatOfTheNextFrameWhereverATickStarts) {
    const XmSong song = BlockRowSong();
    struct Case {
        size_t frames;
        int order;
        int row;
        int tick;
    };
    // A row is 884 frames and a tick 442, so frame 441 is the last of tick 0 and 442 the first of
    // tick 1. Frame 1326 is 884 + 442, the second tick of row 1. Frame 3536 is four rows on, where
    // order 1 begins, and at 5304 play is back in order 0.
    const Case cases[] = {
        {441, 0, 0, 0},  {442, 0, 0, 1},  {883, 0, 0, 1},  {884, 0, 1, 0},
        {1326, 0, 1, 1}, {2652, 0, 3, 0}, {3536, 1, 0, 0}, {5304, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        Handle player = LoadHandle(WriteXm(song));
        // A frame is two samples, left and right, so the vector is twice as long as the count of
        // frames.
        ASSERT_EQ(RenderPieces(player.get(), c.frames).size(), 2 * c.frames);
        qorxm_position position{};
        ASSERT_EQ(qorxm_get_position(player.get(), &position), QORXM_OK);
        EXPECT_EQ(position.frame, c.frames);
        EXPECT_EQ(position.order, c.order);
        EXPECT_EQ(position.row, c.row);
        EXPECT_EQ(position.tick, c.tick);
    }
}

TEST(Render, FloatsAreTheMixBeforeRounding) {
    // Two handles, because rendering moves play on: each form must start at the first frame of the
    // same song.
    Handle integers = LoadHandle(WriteXm(golden::Song()));
    Handle floats = LoadHandle(WriteXm(golden::Song()));
    const size_t count = 50000;
    const std::vector<int16_t> expected = RenderPieces(integers.get(), count);
    std::vector<float> mixed(2 * count);
    ASSERT_EQ(qorxm_render_float(floats.get(), mixed.data(), count), count);
    int differing = 0;
    for (size_t i = 0; i < 2 * count; ++i) {
        // Full scale is 32768, so 0.5 becomes 16384. 1.0 would become 32768, which an int16_t
        // cannot hold, and so the value is clamped before the cast.
        const float value = std::nearbyint(mixed[i] * 32768.0f);
        const auto rounded = static_cast<int16_t>(std::clamp(value, -32768.0f, 32767.0f));
        differing += rounded != expected[i];
    }
    EXPECT_EQ(differing, 0);
    // Without this the comparison would also pass if both forms were silent.
    EXPECT_GT(*std::max_element(mixed.begin(), mixed.end()), 0.01f);
}

uint64_t SequencerPasses(const XmSong& song, uint32_t passes) {
    ModulePtr module = LoadSong(song);
    auto state = std::make_unique<SequencerState>();
    return MeasurePasses(*module, *state, passes).frames;
}

TEST(Render, StopsExactlyAfterThePassesAskedFor) {
    const XmSong song = TwoToneSong();
    const uint64_t one = SequencerPasses(song, 1);
    // Measured on its own instead of doubling the first, so the test does not assume that both
    // passes are equally long.
    const uint64_t two = SequencerPasses(song, 2);
    Handle forever = LoadHandle(WriteXm(song));
    // One unbroken run serves as the reference for both limits. It lasts three passes and 5000
    // frames more, enough for the continuation after the second pass, and the position must count
    // three passes without an end.
    const std::vector<int16_t> unbroken = RenderPieces(forever.get(), 3 * one + 5000);
    ASSERT_EQ(unbroken.size(), 2 * (3 * one + 5000));
    qorxm_position position{};
    ASSERT_EQ(qorxm_get_position(forever.get(), &position), QORXM_OK);
    EXPECT_EQ(position.passes, 3u);
    EXPECT_EQ(position.ended, 0);

    for (const uint32_t passes : {1u, 2u}) {
        SCOPED_TRACE(passes);
        const uint64_t length = passes == 1 ? one : two;
        Handle player = LoadHandle(WriteXm(song));
        ASSERT_EQ(qorxm_set_passes(player.get(), passes), QORXM_OK);
        // Ten passes are asked for in pieces of 1000 frames, so play has to end inside a piece and
        // give the short count that is left.
        const std::vector<int16_t> played = RenderPieces(player.get(), 10 * one, {1000});
        EXPECT_EQ(played.size(), 2 * length);
        EXPECT_TRUE(std::equal(played.begin(), played.end(), unbroken.begin()));
        int16_t frame[2];
        EXPECT_EQ(qorxm_render(player.get(), frame, 1), 0u);
        ASSERT_EQ(qorxm_get_position(player.get(), &position), QORXM_OK);
        EXPECT_EQ(position.ended, 1);
        EXPECT_EQ(position.passes, passes);
        EXPECT_EQ(position.frame, length);
        // Asking for more passes goes on exactly where play stopped.
        ASSERT_EQ(qorxm_set_passes(player.get(), 0), QORXM_OK);
        // A limit of 0 means no limit. The next frames must be those at this place of the unbroken
        // run, so stopping neither lost frames nor restarted the song.
        const std::vector<int16_t> more = RenderPieces(player.get(), 5000);
        EXPECT_TRUE(std::equal(more.begin(), more.end(), unbroken.begin() + 2 * length));
    }
}

// A looped 100-frame saw played at its own rate (8363 Hz, note C-4): 83.63 periods a second.
XmSong SawToneSong() {
    XmSong song;
    song.channelCount = 1;
    song.orders = {0};
    song.instruments = {LoopedSawInstrument()};
    XmPattern pattern;
    pattern.Put(0, 0, {49, 1, 0, 0, 0});
    song.patterns = {pattern};
    return song;
}

// The saw's periods in the frames: the left channel rises through 0 once in each.
int SawPeriods(const std::vector<int16_t>& frames) {
    int periods = 0;
    // The samples alternate left and right, so steps of 2 stay on the left channel. A step from
    // below 0 to 0 or more counts as one period, and the fall back does not count.
    for (size_t i = 2; i < frames.size(); i += 2) periods += frames[i - 2] < 0 && frames[i] >= 0;
    return periods;
}

TEST(Render, OtherRatesKeepPitchAndTempo) {
    const std::vector<uint8_t> tone = WriteXm(SawToneSong());
    for (const uint32_t rate : {8000u, 22050u, 44100u, 48000u, 96000u, 192000u}) {
        SCOPED_TRACE(rate);
        Handle player = LoadHandle(tone);
        ASSERT_EQ(qorxm_set_rate(player.get(), rate), QORXM_OK);
        // Two seconds at each rate, so the same number of periods is expected whatever the rate. A
        // pitch that moved with the rate would leave the narrow range.
        const int periods = SawPeriods(RenderPieces(player.get(), 2 * size_t{rate}));
        EXPECT_GE(periods, 166);  // 2 s x 83.63 Hz, less the first ramp's
        EXPECT_LE(periods, 168);
    }
    const XmSong song = TwoToneSong();
    // The length of a tick in seconds, 2.5 / 140 or about 18 ms, is the tolerance, since whole
    // frames per tick round differently at each rate.
    const double tick = 2.5 / song.bpm;
    qorxm_facts at44{}, at48{};
    Handle player = LoadHandle(WriteXm(song));
    ASSERT_EQ(qorxm_get_facts(player.get(), &at44), QORXM_OK);
    ASSERT_EQ(qorxm_set_rate(player.get(), 48000), QORXM_OK);
    ASSERT_EQ(qorxm_get_facts(player.get(), &at48), QORXM_OK);
    EXPECT_NEAR(at48.pass_frames / 48000.0, at44.pass_frames / 44100.0, tick);
    // A tick at 48000 Hz is 240000 / 280 = 857 whole frames, so the pass is 96 x 857 = 82272
    // frames. That is 1.714 seconds, against 1.713 for the 75552 frames at 44100 Hz.
    EXPECT_EQ(at48.pass_frames, 4u * 8 * 3 * (48000 * 5 / (2 * 140)));
    ASSERT_EQ(qorxm_set_passes(player.get(), 1), QORXM_OK);
    EXPECT_EQ(RenderPieces(player.get(), 10 * at48.pass_frames).size(), 2 * at48.pass_frames);
}

TEST(Render, RatesOutsideTheRangeAreRefused) {
    Handle player = LoadHandle(WriteXm(TwoToneSong()));
    RenderPieces(player.get(), 1000);
    // 7999 and 192001 lie just outside the range, whose two ends the test above accepts.
    for (const uint32_t rate : {0u, 7999u, 192001u}) {
        EXPECT_EQ(qorxm_set_rate(player.get(), rate), QORXM_ERROR_ARGUMENT) << rate;
    }
    qorxm_position position{};
    ASSERT_EQ(qorxm_get_position(player.get(), &position), QORXM_OK);
    // A refused rate leaves play where it was, while the accepted one below starts the song over
    // at frame 0.
    EXPECT_EQ(position.frame, 1000u);
    ASSERT_EQ(qorxm_set_rate(player.get(), 44100), QORXM_OK);
    ASSERT_EQ(qorxm_get_position(player.get(), &position), QORXM_OK);
    EXPECT_EQ(position.frame, 0u);
    EXPECT_EQ(qorxm_set_rate(nullptr, 44100), QORXM_ERROR_ARGUMENT);
}

// The song comes in by value, so the caller's stays whole. Only the cells of the channel go; the
// channel count remains, which keeps everything but its notes the same.
XmSong WithoutChannel(XmSong song, int channel) {
    for (XmPattern& pattern : song.patterns) {
        std::erase_if(pattern.cells,
                      [&](const XmPlacedCell& placed) { return placed.channel == channel; });
    }
    return song;
}

TEST(Render, AMutedChannelIsSilentAndTheOthersPlayAsAlone) {
    const size_t count = Blocks * BlockFrameCount;
    Handle without = LoadHandle(WriteXm(WithoutChannel(golden::Song(), 1)));
    const std::vector<int16_t> alone = RenderPieces(without.get(), count);
    Handle muted = LoadHandle(WriteXm(golden::Song()));
    // Bit n of the mask mutes channel n, so this mutes channel 1, the one taken out of the other
    // song. The pieces of 333 frames must make no difference either.
    ASSERT_EQ(qorxm_set_muted_channels(muted.get(), 1u << 1), QORXM_OK);
    EXPECT_TRUE(RenderPieces(muted.get(), count, {333}) == alone);

    Handle all = LoadHandle(WriteXm(golden::Song()));
    ASSERT_EQ(qorxm_set_muted_channels(all.get(), 0xFFFFFFFFu), QORXM_OK);
    const std::vector<int16_t> silence = RenderPieces(all.get(), count);
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](int16_t s) { return s == 0; }));
}

TEST(Render, UnmutedChannelsAreHeardInTimeFromTheNextBlock) {
    const size_t count = Blocks * BlockFrameCount;
    Handle heard = LoadHandle(WriteXm(golden::Song()));
    const std::vector<int16_t> unbroken = RenderPieces(heard.get(), count);
    Handle player = LoadHandle(WriteXm(golden::Song()));
    // Mutes channels 0, 1 and 3 and leaves channel 2 sounding.
    ASSERT_EQ(qorxm_set_muted_channels(player.get(), 0b1011), QORXM_OK);
    const size_t unmutedAt = 40000;  // in block 45, which was mixed with the channels muted
    const std::vector<int16_t> before = RenderPieces(player.get(), unmutedAt);
    ASSERT_EQ(qorxm_set_muted_channels(player.get(), 0), QORXM_OK);
    const std::vector<int16_t> after = RenderPieces(player.get(), count - unmutedAt);
    // Block 46 starts at frame 40664, so the first 664 frames after the change still come from the
    // block mixed before it and are left out. From there on the music must equal a run that was
    // never muted, which shows that muted channels keep their place in the song.
    const size_t nextBlock = 46 * BlockFrameCount;
    // Shows that the mute was heard at all; otherwise the comparison below would prove nothing.
    EXPECT_FALSE(std::equal(before.begin(), before.end(), unbroken.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 2 * (nextBlock - unmutedAt), after.end(),
                           unbroken.begin() + 2 * nextBlock));
}

TEST(Render, NullArgumentsRenderNothing) {
    Handle player = LoadHandle(WriteXm(TwoToneSong()));
    // Eight samples hold the four stereo frames asked for below.
    int16_t frames[8];
    float floats[8];
    EXPECT_EQ(qorxm_render(nullptr, frames, 4), 0u);
    EXPECT_EQ(qorxm_render(player.get(), nullptr, 4), 0u);
    EXPECT_EQ(qorxm_render_float(nullptr, floats, 4), 0u);
    EXPECT_EQ(qorxm_render_float(player.get(), nullptr, 4), 0u);
    EXPECT_EQ(qorxm_render(player.get(), frames, 0), 0u);
    EXPECT_EQ(qorxm_set_passes(nullptr, 1), QORXM_ERROR_ARGUMENT);
    EXPECT_EQ(qorxm_set_muted_channels(nullptr, 1), QORXM_ERROR_ARGUMENT);
}

}  // namespace
}  // namespace qor
