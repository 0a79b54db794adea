// PlayModule on a player whose device position the test moves by hand: the pre-fill, the
// writer chasing the play position, the heard position, stopping and restarting.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/resources.h"
#include "stream/heard_status.h"
#include "stream/stream_output.h"
#include "tests/output/playback_fixture.h"
#include "tests/output/temp_file.h"

namespace qor {
namespace {

using Calls = std::vector<DeviceCall>;
constexpr DeviceCall Open = DeviceCall::Open;
constexpr DeviceCall Play = DeviceCall::Play;
constexpr DeviceCall Stop = DeviceCall::Stop;
constexpr DeviceCall Close = DeviceCall::Close;

// The render must hold at least blockCount blocks, since the end iterator is not checked against
// its size.
std::vector<int16_t> FirstBlocks(const OfflineRender& render, int blockCount) {
    return std::vector<int16_t>(render.samples.begin(),
                                render.samples.begin() + blockCount * BlockFloats);
}

TEST_F(PlaybackTest, PreFillRendersBlocksZeroToNinetyNineBeforePlaybackStarts) {
    const std::vector<uint8_t> bytes = WriteXm(ToneSong());
    const OfflineRender expected = RenderOffline(bytes, RingBlocks);
    ASSERT_NE(StartMemory(bytes), 0u);
    EXPECT_EQ(device.Calls(), (Calls{Open, Play}));
    // PlayedAtStart is the copy taken inside Play, so a block rendered only after playback began
    // would differ here even if the ring were correct later.
    EXPECT_TRUE(AsSamples(device.PlayedAtStart()) == FirstBlocks(expected, RingBlocks));
}

// Where the device is told to be, and the ring block that is then being played.
struct DevicePosition {
    uint32_t bytesPlayed;
    // The expected block, written out by hand. Up to the wrap it is bytesPlayed / 3536 modulo 100:
    // 0xFFFFFFF0 lies 141,680 bytes into its pass, which is block 40. After the wrap that formula
    // would give block 1 for 3536, but the device moved on by only 16 + 3536 = 3552 bytes, from
    // block 40 into block 41.
    int playing;
};

TEST_F(PlaybackTest, WriterRendersExactlyTheBlocksTheDeviceHasFinished) {
    const DevicePosition moves[] = {
        {0, 0},                // right after the start nothing is due
        {3535, 0},             // the last byte of block 0 is still block 0
        {3536, 1},             // block 0 finished: it is rendered again
        {5 * 3536 + 17, 5},    // several blocks at once
        {5 * 3536 + 3535, 5},  // moving inside the block played renders nothing
        {99 * 3536, 99},       // up to the end of the ring
        {353600 + 10, 0},      // the next pass: block 99 is rendered
        {0xFFFFFFF0u, 40},     // six and a half hours later
        {3536, 41},            // the count wrapped; playback went on by 3,552 bytes
    };
    const std::vector<uint8_t> bytes = WriteXm(ToneSong());
    // 100 blocks fill the ring before playback, and the moves make the writer render 1 + 4 + 94 +
    // 1 + 40 + 1 = 141 more, hence 241.
    const OfflineRender song = RenderOffline(bytes, 241);
    ASSERT_NE(StartMemory(bytes), 0u);

    // A model of the ring: for each slot, the number of the song block it should hold. The song
    // runs on while the slots are reused, so slot 0 holds block 0 after the pre-fill and block 100
    // after its first refill.
    int songBlockInSlot[RingBlocks];
    for (int slot = 0; slot < RingBlocks; ++slot) songBlockInSlot[slot] = slot;
    int nextSongBlock = RingBlocks;
    int writeBlock = 0;
    for (const DevicePosition& move : moves) {
        SCOPED_TRACE(move.bytesPlayed);
        device.MoveTo(move.bytesPlayed);
        ASSERT_TRUE(device.WaitForCatchUp());
        // Slots are refilled in ring order up to the playing block, which is left alone. The jump
        // to 0xFFFFFFF0 spans thousands of passes but costs just 40 blocks, because the model,
        // like the writer it checks, goes by the place in the ring and not by the distance
        // covered.
        while (writeBlock != move.playing) {
            songBlockInSlot[writeBlock] = nextSongBlock++;
            writeBlock = (writeBlock + 1) % RingBlocks;
        }
        EXPECT_EQ(player.writeBlock, move.playing);
        // All 100 slots are compared, not just the refilled ones, so a block written into the
        // wrong slot is noticed as well.
        for (int slot = 0; slot < RingBlocks; ++slot) {
            ASSERT_TRUE(BlockOf(device.Buffer(), slot) ==
                        BlockOf(song.samples.data(), songBlockInSlot[slot]))
                << "ring block " << slot;
        }
        // Polling on does not touch the block being played.
        ASSERT_TRUE(device.WaitForQueries(10));
        EXPECT_EQ(player.writeBlock, move.playing);
        EXPECT_TRUE(BlockOf(device.Buffer(), move.playing) ==
                    BlockOf(song.samples.data(), songBlockInSlot[move.playing]));
    }
    // Ties the model to the length of the offline render: every block rendered for reference was
    // used, and none beyond it was read.
    EXPECT_EQ(nextSongBlock, 241);
}

TEST_F(PlaybackTest, HeardPositionIsWhereTheSongStoodAtTheStartOfThePlayingBlock) {
    struct Heard {
        int block;
        PlayPosition position;
    };
    // Every row of this song lasts exactly one block; order 1 row 1 breaks to order 0 row 2.
    const Heard cases[] = {
        {0, {0, 0}}, {3, {0, 3}}, {4, {1, 0}},  {5, {1, 1}},  {6, {0, 2}},
        {7, {0, 3}}, {8, {1, 0}}, {98, {0, 2}}, {99, {0, 3}},
    };
    // The module bytes are a temporary that is gone after this statement, so the playback that
    // follows runs without them.
    ASSERT_NE(StartMemory(WriteXm(BlockRowSong())), 0u);
    stream::PlayedBytes played;
    for (const Heard& heard : cases) {
        SCOPED_TRACE(heard.block);
        // The extra 100 bytes put the device inside the block. The byte count must come back
        // exactly, while order and row stay those of the block's start. From block 4 on the
        // positions repeat every four blocks, so block 98 matches block 6.
        const uint32_t bytes = static_cast<uint32_t>(heard.block) * BlockBytes + 100;
        device.MoveTo(bytes);
        ASSERT_TRUE(device.WaitForCatchUp());
        stream::HeardStatus status{};
        ASSERT_TRUE(QueryHeardStatus(player, played, status));
        EXPECT_EQ(status.bytesPlayed, bytes);
        EXPECT_EQ(status.order, heard.position.orderPosition);
        EXPECT_EQ(status.row, heard.position.row);
    }
    PlayModule(player, 0, 0, 0);
    stream::HeardStatus status{};
    EXPECT_FALSE(QueryHeardStatus(player, played, status));
}

TEST_F(PlaybackTest, StopEndsTheThreadClosesTheDeviceAndFreesTheOutput) {
    ASSERT_NE(StartMemory(WriteXm(ToneSong())), 0u);
    // Moves the writer to block 3 first, so that the later check for writeBlock 0 proves a reset.
    device.MoveTo(3 * BlockBytes);
    ASSERT_TRUE(device.WaitForCatchUp());

    EXPECT_EQ(PlayModule(player, 0, 0, 0), 1u);
    EXPECT_EQ(device.Calls(), (Calls{Open, Play, Stop, Close}));
    EXPECT_EQ(player.aliveCount.load(), 0);
    EXPECT_EQ(player.current, nullptr);
    EXPECT_EQ(player.ring, nullptr);
    EXPECT_EQ(player.writeBlock, 0);
    EXPECT_FALSE(player.deviceOpen);

    // The count is taken after the stop has returned; a thread still running would raise it during
    // the sleep.
    const uint64_t queries = device.QueryCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(device.QueryCount(), queries) << "the streaming thread is still polling";

    // A second stop finds no song: it returns 0 instead of 1 and adds no device calls.
    EXPECT_EQ(PlayModule(player, 0, 0, 0), 0u);
    EXPECT_EQ(device.Calls(), (Calls{Open, Play, Stop, Close}));
}

// Muting is the device's business: the writer renders the same blocks, and the setting holds
// through a stop and the next start.
TEST_F(PlaybackTest, MutingKeepsTheWriterRenderingAndHoldsForTheNextStart) {
    const std::vector<uint8_t> bytes = WriteXm(ToneSong());
    const OfflineRender song = RenderOffline(bytes, RingBlocks + 7);
    ASSERT_NE(StartMemory(bytes), 0u);
    SetOutputMuted(player, true);
    EXPECT_TRUE(device.Muted());
    device.MoveTo(7 * BlockBytes);
    ASSERT_TRUE(device.WaitForCatchUp());
    // Slots 0 to 6 were refilled while muted and must hold song blocks 100 to 106, exactly as with
    // sound on.
    for (int slot = 0; slot < 7; ++slot) {
        EXPECT_TRUE(BlockOf(device.Buffer(), slot) ==
                    BlockOf(song.samples.data(), RingBlocks + slot))
            << "ring block " << slot;
    }
    EXPECT_EQ(PlayModule(player, 0, 0, 0), 1u);
    ASSERT_NE(StartMemory(bytes), 0u);
    EXPECT_TRUE(device.Muted());
    SetOutputMuted(player, false);
    EXPECT_FALSE(device.Muted());
    EXPECT_EQ(device.Calls(), (Calls{Open, Play, Stop, Close, Open, Play}));
}

TEST_F(PlaybackTest, StopWithNothingLoadedReturnsZeroAndTouchesNoDevice) {
    EXPECT_EQ(PlayModule(player, 0, 0, 0), 0u);
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(PlaybackTest, StartWhilePlayingStopsTheOldModuleBeforeOpeningAgain) {
    const std::vector<uint8_t> second = WriteXm(ToneSong(140, 3));
    const OfflineRender expected = RenderOffline(second, RingBlocks);
    ASSERT_NE(StartMemory(WriteXm(ToneSong())), 0u);
    // Leaves the first song with its writer at block 50, so state carried over would show both in
    // the second pre-fill and in the writer's position at the end.
    device.MoveTo(50 * BlockBytes);
    ASSERT_TRUE(device.WaitForCatchUp());

    ASSERT_NE(StartMemory(second), 0u);
    EXPECT_EQ(device.Calls(), (Calls{Open, Play, Stop, Close, Open, Play}));
    EXPECT_TRUE(AsSamples(device.PlayedAtStart()) == FirstBlocks(expected, RingBlocks))
        << "the second module does not start from a fresh state";
    device.MoveTo(2 * BlockBytes);
    ASSERT_TRUE(device.WaitForCatchUp());
    EXPECT_EQ(player.writeBlock, 2);
}

TEST_F(PlaybackTest, FailedLoadClosesTheDeviceAndTheNextStartOpensItAfresh) {
    const std::vector<uint8_t> notAModule(400, 0x55);
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    const std::string missingFile = UniqueTempPath("no-such-module.xm");
    // The table holds resource 999 alone; the failing case below asks for 998.
    const EmbeddedResource entry{999, ResourceTypeRcData, song.data(),
                                 static_cast<uint32_t>(song.size())};
    const ResourceTable resources{&entry, 1};
    struct Source {
        const char* what;
        uintptr_t source;
        // Its meaning depends on the flags: the byte count for memory, the table's address for a
        // resource, and 0 for a file.
        uintptr_t parameter;
        uint32_t flags;
    };
    const Source sources[] = {
        {"not a module", reinterpret_cast<uintptr_t>(notAModule.data()), notAModule.size(),
         SourceMemory},
        {"no bytes", reinterpret_cast<uintptr_t>(song.data()), 0, SourceMemory},
        {"signature cut short", reinterpret_cast<uintptr_t>(song.data()), 10, SourceMemory},
        {"missing file", reinterpret_cast<uintptr_t>(missingFile.c_str()), 0, SourceFile},
        {"missing resource", 998, reinterpret_cast<uintptr_t>(&resources), SourceResource},
    };
    for (const Source& failing : sources) {
        SCOPED_TRACE(failing.what);
        ManualDevice fresh;
        stream::StreamPlayer fails{.device = &fresh, .findResource = &FindRcDataBytes};
        EXPECT_EQ(PlayModule(fails, failing.source, failing.parameter, failing.flags), 0u);
        // The device is opened before the module is loaded, so a failed load has to undo that.
        // Play is absent because nothing was rendered.
        EXPECT_EQ(fresh.Calls(), (Calls{Open, Stop, Close}));
        EXPECT_FALSE(fails.deviceOpen);
        EXPECT_EQ(fails.current, nullptr);
        EXPECT_EQ(fails.ring, nullptr);

        // The same player is used again, which shows that the failure left no state that blocks a
        // later start.
        ASSERT_NE(
            PlayModule(fails, reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory),
            0u);
        EXPECT_EQ(fresh.Calls(), (Calls{Open, Stop, Close, Open, Play}));
        EXPECT_EQ(PlayModule(fails, 0, 0, 0), 1u);
    }
}

TEST_F(PlaybackTest, RefusedDeviceLoadsNothing) {
    ManualDevice refusing(false);
    stream::StreamPlayer refused{.device = &refusing};
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    EXPECT_EQ(
        PlayModule(refused, reinterpret_cast<uintptr_t>(song.data()), song.size(), SourceMemory),
        0u);
    // Neither Stop nor Close follows, unlike after a failed load: a device that refused to open
    // has nothing to undo.
    EXPECT_EQ(refusing.Calls(), (Calls{Open}));
    EXPECT_FALSE(refused.deviceOpen);
    EXPECT_EQ(refused.current, nullptr);
    EXPECT_EQ(refused.ring, nullptr);
    EXPECT_EQ(PlayModule(refused, 0, 0, 0), 0u);
}

TEST_F(PlaybackTest, MemoryLengthBeyondThirtyOneBitsIsRefusedAfterTheStop) {
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    // The smallest length that needs a 32nd bit, and the largest the type can hold.
    const uintptr_t lengths[] = {uintptr_t{0x80000000u}, ~uintptr_t{0}};
    for (uintptr_t length : lengths) {
        SCOPED_TRACE(length);
        ManualDevice fresh;
        stream::StreamPlayer refused{.device = &fresh};
        // A valid song has to be playing first, so that the refused call has something to stop.
        ASSERT_NE(PlayModule(refused, reinterpret_cast<uintptr_t>(song.data()), song.size(),
                             SourceMemory),
                  0u);
        EXPECT_EQ(
            PlayModule(refused, reinterpret_cast<uintptr_t>(song.data()), length, SourceMemory),
            0u);
        // A single Open shows that the length is refused after the old song was stopped but before
        // the device is opened again.
        EXPECT_EQ(fresh.Calls(), (Calls{Open, Play, Stop, Close}));
        EXPECT_EQ(refused.current, nullptr);
    }
}

}  // namespace
}  // namespace qor
