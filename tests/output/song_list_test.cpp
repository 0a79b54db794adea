// A list's songs on one player: each one for its passes, the next one following in the same
// stream with no gap, a start inside a song, and what the heard status tells of them.
#include "stream/song_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "player/sequencer/song_end.h"
#include "qorxm.h"
#include "stream/heard_status.h"
#include "tests/output/playback_fixture.h"
#include "tests/support/module_fixture.h"

namespace qor {
namespace {

// Streams one or two songs through a player and compares the result, sample for sample, with
// offline renders of the same songs. A ListSong holds module bytes and a pass count; from them
// come the request given to the player and the samples expected back. The fixture moves the device
// forward, waits for the writer to catch up and only then reads the ring or the heard status. That
// order matters, because the ring holds just its last RingBlocks blocks and a skipped one could
// not be read back.
struct ListSong {
    std::vector<uint8_t> bytes;
    uint32_t passes;

    // Loads a new handle on each call, so the same ListSong can be requested repeatedly. The tag
    // comes back in the heard status and tells the songs apart.
    stream::SongRequest Request(uint32_t tag) const {
        qorxm_player* handle = nullptr;
        EXPECT_EQ(qorxm_load_memory(bytes.data(), bytes.size(), 0, &handle, nullptr), QORXM_OK);
        return {stream::SongHandle(handle), passes, tag};
    }
    // Frames of the passes.
    uint64_t Length() const {
        ModulePtr module = LoadFixture(bytes);
        auto state = std::make_unique<SequencerState>();
        return MeasurePasses(*module, *state, passes).frames;
    }
    // The song as PlayModule streams it, from frame `from` to the end of its passes.
    std::vector<int16_t> Stream(uint64_t from = 0) const {
        const uint64_t length = Length();
        // One block more than the whole blocks in the length: 2.5 blocks give 3, and exactly 2
        // also give 3. The render therefore reaches past the end and the resize below only cuts.
        const int blocks = static_cast<int>(length / BlockFrames + 1);
        std::vector<int16_t> samples = RenderOffline(bytes, blocks).samples;
        samples.resize(length * 2);
        // Two samples make a frame, so both cuts count frames times 2. `from` must not exceed the
        // length, or the erased range would run past the vector's end.
        samples.erase(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(from * 2));
        return samples;
    }
};

ListSong First() {
    return {WriteXm(ToneSong()), 1};
}
ListSong Second() {
    return {WriteXm(ToneSong(140, 5)), 1};
}
// One pass of six rows of one block each: far shorter than the ring.
ListSong Short() {
    return {WriteXm(BlockRowSong()), 1};
}

class SongListTest : public PlaybackTest {
protected:
    // The stream's blocks from the start: the pre-fill, then block after block as the
    // device moves on.
    std::vector<int16_t> StreamBlocks(int count) {
        std::vector<int16_t> stream = AsSamples(device.PlayedAtStart());
        // A count below RingBlocks keeps only the beginning of the pre-fill, and the loop below
        // then does not run.
        stream.resize(std::min<size_t>(stream.size(), static_cast<size_t>(count) * BlockFloats));
        for (int block = RingBlocks; block < count; ++block) {
            // Block RingBlocks needs the device one block on: that frees slot 0, where it is
            // written and read as block % RingBlocks. The next one needs two blocks and lands in
            // slot 1.
            device.MoveTo(static_cast<uint32_t>(block - RingBlocks + 1) * BlockBytes);
            // Without this wait the slot could still hold the block from one ring length earlier.
            EXPECT_TRUE(device.WaitForCatchUp());
            const std::vector<int16_t> rendered = BlockOf(device.Buffer(), block % RingBlocks);
            stream.insert(stream.end(), rendered.begin(), rendered.end());
            // Collecting as the stream moves on is what makes SongQueued false again after a
            // queued song has taken over.
            CollectSongChange(player);
        }
        return stream;
    }

    // The status with the device at the frame, moved there a block at a time so that the
    // writer renders every block on the way.
    stream::HeardStatus HeardAt(uint64_t frame) {
        // From frame 0 to a frame 2.5 blocks in, the device stops at 1 and 2 blocks here and at
        // 2.5 below. Frames must be asked for in rising order, since position_ carries over from
        // the previous call.
        for (uint64_t at = position_ + BlockFrames; at < frame; at += BlockFrames) {
            device.MoveTo(static_cast<uint32_t>(at * 4));
            EXPECT_TRUE(device.WaitForCatchUp());
        }
        // A frame is 4 bytes, two 16-bit samples. The byte position has 32 bits, so it would wrap
        // from frame 2^30 on.
        device.MoveTo(static_cast<uint32_t>(frame * 4));
        EXPECT_TRUE(device.WaitForCatchUp());
        position_ = frame;
        stream::HeardStatus status{};
        EXPECT_TRUE(QueryHeardStatus(player, played_, status));
        return status;
    }

private:
    uint64_t position_ = 0;
    // One object serves all the status queries of a test, alongside position_, so both describe
    // the same run of the device.
    stream::PlayedBytes played_;
};

std::vector<int16_t> Joined(const std::vector<std::vector<int16_t>>& parts, size_t total) {
    std::vector<int16_t> joined;
    for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    // Fills up with zeros, so a comparison with a longer stream also demands silence after the
    // last song.
    joined.resize(total, 0);
    return joined;
}

TEST_F(SongListTest, EachSongPlaysItsPassesAndTheNextFollowsWithNoGap) {
    struct Case {
        const char* what;
        ListSong first;
        ListSong second;
        uint64_t startFrame;  // a whole number of blocks
    };
    const Case cases[] = {
        {"one pass each", First(), Second(), 0},
        {"two passes, then one", {First().bytes, 2}, Second(), 0},
        {"a short song first, ending inside the pre-fill", Short(), Second(), 0},
        {"started 40 blocks in", First(), Second(), 40 * BlockFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // StartSongs takes its start in blocks, hence the division; a startFrame inside a block
        // would be rounded down and no longer match the expected samples.
        ASSERT_EQ(
            StartSongs(player, c.first.Request(0), c.startFrame / BlockFrames, c.second.Request(1)),
            stream::SongStart::Playing);
        const std::vector<int16_t> first = c.first.Stream(c.startFrame);
        // The start offset applies to the first song alone; the second is expected from its own
        // frame 0.
        const std::vector<int16_t> second = c.second.Stream();
        const size_t frames = (first.size() + second.size()) / 2;
        // Rounding down and adding 20 leaves more than 19 blocks after the last song, enough to
        // show that nothing is repeated there.
        const int blocks = static_cast<int>(frames / BlockFrames + 20);
        const std::vector<int16_t> stream = StreamBlocks(blocks);
        ASSERT_EQ(stream.size(), static_cast<size_t>(blocks) * BlockFloats);
        const std::vector<int16_t> expected = Joined({first, second}, stream.size());
        // Finds the first differing sample, so a failure can report its frame and show whether it
        // lies near the join at first.size() / 2.
        const auto differ = std::mismatch(stream.begin(), stream.end(), expected.begin());
        EXPECT_TRUE(differ.first == stream.end())
            << "from frame " << (differ.first - stream.begin()) / 2 << " of " << first.size() / 2
            << " + " << second.size() / 2;
        // Stops the player, which is shared by the cases, before the next one starts.
        PlayModule(player, 0, 0, 0);
    }
}

TEST_F(SongListTest, HeardStatusFollowsTheSongsToTheFrame) {
    const uint64_t firstLength = First().Length();
    const uint64_t secondLength = Second().Length();
    ASSERT_EQ(StartSongs(player, First().Request(7), 0, Second().Request(8)),
              stream::SongStart::Playing);
    struct Heard {
        uint64_t frame;
        uint32_t tag;
        uint64_t songFrame;
    };
    // The rows sit on both sides of each boundary: frame firstLength - 1 is the first song's last,
    // firstLength is already frame 0 of the second, and one frame past the second's last has no
    // song.
    const Heard checks[] = {
        {0, 7, 0},
        {1000, 7, 1000},
        {firstLength - 1, 7, firstLength - 1},
        {firstLength, 8, 0},
        {firstLength + 5000, 8, 5000},
        {firstLength + secondLength - 1, 8, secondLength - 1},
        {firstLength + secondLength, stream::NoSongTag, 0},
    };
    for (const Heard& check : checks) {
        SCOPED_TRACE(check.frame);
        // The writer must have rendered the block heard: move there block by block.
        const stream::HeardStatus status = HeardAt(check.frame);
        EXPECT_EQ(status.tag, check.tag);
        // Once both songs are over only the tag is checked; the 0 in that row is a filler.
        if (check.tag != stream::NoSongTag) {
            EXPECT_EQ(status.songFrame, check.songFrame);
        }
    }
}

TEST_F(SongListTest, HeardStatusCountsThePassesEndedAtTheBlocksStart) {
    const uint64_t pass = First().Length();
    // Rounds up to a block boundary. With blocks of 100 frames and a pass of 250, (250 + 99) / 100
    // * 100 gives 300, the first block that starts after the pass has ended.
    const uint64_t firstBlockOfPassTwo = (pass + BlockFrames - 1) / BlockFrames * BlockFrames;
    ASSERT_EQ(StartSongs(player, ListSong{First().bytes, 2}.Request(3), 0, {}),
              stream::SongStart::Playing);
    struct Heard {
        uint64_t frame;
        uint32_t passesEnded;
    };
    const Heard checks[] = {
        {pass - 1, 0},
        {firstBlockOfPassTwo, 1},
        {firstBlockOfPassTwo + 500, 1},
        {2 * pass - 1, 1},
    };
    for (const Heard& check : checks) {
        SCOPED_TRACE(check.frame);
        const stream::HeardStatus status = HeardAt(check.frame);
        EXPECT_EQ(status.tag, 3u);
        // The song's frame runs on through its passes and does not return to 0 when the second
        // begins.
        EXPECT_EQ(status.songFrame, check.frame);
        EXPECT_EQ(status.passesEnded, check.passesEnded);
    }
}

TEST_F(SongListTest, ASongQueuedLaterFollowsAsOneQueuedAtTheStart) {
    ASSERT_EQ(StartSongs(player, First().Request(0), 0, {}), stream::SongStart::Playing);
    EXPECT_FALSE(SongQueued(player));
    ASSERT_TRUE(QueueSong(player, Second().Request(1)));
    EXPECT_TRUE(SongQueued(player));
    // Only one song can wait. The comparison below also shows that the refused request left no
    // trace: Second is heard once.
    EXPECT_FALSE(QueueSong(player, Second().Request(2))) << "two songs queued at once";
    const std::vector<int16_t> first = First().Stream();
    const std::vector<int16_t> second = Second().Stream();
    const int blocks = static_cast<int>((first.size() + second.size()) / 2 / BlockFrames + 20);
    const std::vector<int16_t> stream = StreamBlocks(blocks);
    EXPECT_TRUE(stream == Joined({first, second}, stream.size()));
    EXPECT_FALSE(SongQueued(player)) << "the change was not collected";
}

TEST_F(SongListTest, AStartPastTheLastPassPlaysNothing) {
    const uint64_t length = First().Length();
    // The block after the last whole one starts beyond the song's end, whatever the remainder. The
    // second song is not started in its place.
    EXPECT_EQ(StartSongs(player, First().Request(0), length / BlockFrames + 1, Second().Request(1)),
              stream::SongStart::PastEnd);
    EXPECT_EQ(player.current, nullptr);
    EXPECT_FALSE(player.deviceOpen);
    // A start inside the song still plays.
    EXPECT_EQ(StartSongs(player, First().Request(0), length / BlockFrames - 1, {}),
              stream::SongStart::Playing);
}

TEST_F(SongListTest, PlayModuleAfterAListLoopsForeverAsBefore) {
    ASSERT_EQ(StartSongs(player, Short().Request(0), 0, {}), stream::SongStart::Playing);
    const std::vector<uint8_t> looping = WriteXm(BlockRowSong());
    ASSERT_NE(StartMemory(looping), 0u);
    // The song is six blocks long, so the pre-fill already contains its repeats. A pass limit left
    // over from the list would show here as silence after the sixth block.
    EXPECT_TRUE(AsSamples(device.PlayedAtStart()) == RenderOffline(looping, RingBlocks).samples);
}

}  // namespace
}  // namespace qor
