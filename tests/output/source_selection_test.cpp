// Which kind of source the flags of PlayModule select, and a start from every kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/resources.h"
#include "tests/output/manual_device.h"
#include "tests/output/playback_fixture.h"
#include "tests/output/temp_file.h"

namespace qor {
namespace {

using stream::SourceKind;

// Checks how PlayModule's flags choose between a resource, a block of memory and a file, and that
// the choice does not alter the music. SelectSource is tested alone on flag values, then whole
// starts go through PlayModule, whose source and parameter change meaning with the kind chosen. A
// resource also depends on the player's findResource; without it the start is refused before the
// device is touched.
TEST(SourceSelection, LowEightBitsOfTheFlagsPickTheSource) {
    const stream::StreamPlayer player{.findResource = &FindRcDataBytes};
    struct Case {
        uint32_t flags;
        SourceKind kind;
    };
    // Bits above the low eight change nothing: 0x101 acts as 0x01 and 0xFFFFFF80 as 0x80. Within
    // the low byte, 0x80 still means a file while 0x81 means a resource.
    const Case cases[] = {
        {0x00, SourceKind::Resource}, {0x01, SourceKind::Memory},      {0x02, SourceKind::File},
        {0x03, SourceKind::File},     {0x80, SourceKind::File},        {0x81, SourceKind::Resource},
        {0xFF, SourceKind::Resource}, {0x100, SourceKind::Resource},   {0x101, SourceKind::Memory},
        {0x102, SourceKind::File},    {0xFFFFFF80u, SourceKind::File},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectSource(player, c.flags), c.kind) << std::hex << c.flags;
    }
}

TEST(SourceSelection, APlayerWithoutAResourceLookupRefusesResourceStarts) {
    ManualDevice device;
    stream::StreamPlayer player{.device = &device};
    EXPECT_EQ(SelectSource(player, SourceResource), SourceKind::None);
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    // The entry points into song and the table points at the entry, so all three must stay alive
    // while the table is in use.
    const EmbeddedResource entry{999, ResourceTypeRcData, song.data(),
                                 static_cast<uint32_t>(song.size())};
    const ResourceTable resources{&entry, 1};
    // The id and the table are valid, so the missing lookup is the only reason for the 0.
    EXPECT_EQ(PlayModule(player, 999, reinterpret_cast<uintptr_t>(&resources), SourceResource), 0u);
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(PlaybackTest, EveryKindOfSourcePlaysTheSameMusic) {
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    const OfflineRender expected = RenderOffline(song, RingBlocks);
    const EmbeddedResource entry{999, ResourceTypeRcData, song.data(),
                                 static_cast<uint32_t>(song.size())};
    const ResourceTable resources{&entry, 1};
    const std::string path = UniqueTempPath("source_selection.xm");
    WriteTempFile(path, song);

    const uintptr_t memory = reinterpret_cast<uintptr_t>(song.data());
    const uintptr_t filePath = reinterpret_cast<uintptr_t>(path.c_str());
    const uintptr_t table = reinterpret_cast<uintptr_t>(&resources);
    struct Start {
        uint32_t flags;
        uintptr_t source;
        uintptr_t parameter;
    };
    // A resource start takes an id and the table's address, a memory start an address and a size,
    // and a file start a path with parameter 0.
    const Start starts[] = {
        {0x00, 999, table},          {0x100, 999, table},          {0x81, 999, table},
        {0x01, memory, song.size()}, {0x201, memory, song.size()}, {0x02, filePath, 0},
        {0x03, filePath, 0},         {0x80, filePath, 0},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.flags);
        ASSERT_NE(PlayModule(player, start.source, start.parameter, start.flags), 0u);
        EXPECT_TRUE(AsSamples(device.PlayedAtStart()) == expected.samples);
        // The 1 confirms that something was playing, and stopping it makes the next kind start
        // afresh.
        EXPECT_EQ(PlayModule(player, 0, 0, 0), 1u);
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace qor
