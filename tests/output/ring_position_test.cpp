// The device's byte count mapped to the ring block being played, and the song position a
// block is noted to start at.
#include <gtest/gtest.h>

#include "player/output/play_position.h"
#include "stream/stream_thread.h"

namespace qor {
namespace {

TEST(PlayingBlock, BytesPlayedMapToTheRingBlockBeingPlayed) {
    struct Case {
        uint64_t bytes;
        int block;
    };
    // A block is 3536 bytes and the ring holds 100, so byte 353599 ends block 99 and byte 353600
    // is back in block 0. 2^32 is no multiple of the ring: it leaves 141696, 256 bytes into block
    // 40, where a count cut to 32 bits would give block 0.
    const Case cases[] = {
        {0, 0},
        {3535, 0},
        {3536, 1},
        {353599, 99},
        {353600, 0},
        {353600 + 3536 * 7 + 1, 7},
        {0xFFFFFFFFu, 40},
        {uint64_t{1} << 32, 40},
        {(uint64_t{1} << 32) + 3536, 41},
    };
    for (const Case& c : cases) EXPECT_EQ(stream::PlayingBlock(c.bytes), c.block) << c.bytes;
}

TEST(PlayedBytes, CountKeepsGrowingWhereTheDevicesCountWraps) {
    struct Step {
        uint32_t count;
        uint64_t total;
    };
    // Each total builds on the step before. A smaller count means one wrap, so 0xFFFFFF00 to 0x100
    // adds 0x200, while a repeated count adds nothing. The jump from 3536 spans over half the
    // 32-bit range and must still count forwards.
    const Step steps[] = {
        {0, 0},
        {3536, 3536},
        {0xFFFFFF00u, 0xFFFFFF00u},
        {0x00000100u, (uint64_t{1} << 32) + 0x100},
        {0x00000100u, (uint64_t{1} << 32) + 0x100},
        {0xFFFFFFFFu, (uint64_t{1} << 33) - 1},
        {0x10, (uint64_t{1} << 33) + 0x10},
    };
    stream::PlayedBytes played;
    for (const Step& step : steps) EXPECT_EQ(played.Advance(step.count), step.total);
}

TEST(NextFramePosition, PendingRowStartsOnlyWhenTheNextTickIsTickZero) {
    struct Case {
        const char* what;
        uint32_t tickSamplesLeft;
        int32_t tick;
        int32_t nextOrder;
        int32_t nextRow;
        PlayPosition expected;
    };
    // Every case starts at order 3, row 5. A next order of -1 keeps the order, so a pending row 6
    // gives {3, 6}; with both at -1 the position stays as it is.
    const Case cases[] = {
        {"frames of the tick left", 10, 0, 4, 0, {3, 5}},
        {"later tick of the row to start", 0, 2, 4, 0, {3, 5}},
        {"next row of the next order", 0, 0, 4, 0, {4, 0}},
        {"next row of the same order", 0, 0, -1, 6, {3, 6}},
        {"start of play", 0, 0, -1, -1, {3, 5}},
    };
    for (const Case& c : cases) {
        Module module{};
        module.orderPosition = 3;
        module.row = 5;
        module.tickSamplesLeft = c.tickSamplesLeft;
        module.tick = c.tick;
        module.nextOrder = c.nextOrder;
        module.nextRow = c.nextRow;
        const PlayPosition position = NextFramePosition(module);
        EXPECT_EQ(position.orderPosition, c.expected.orderPosition) << c.what;
        EXPECT_EQ(position.row, c.expected.row) << c.what;
    }
}

}  // namespace
}  // namespace qor
