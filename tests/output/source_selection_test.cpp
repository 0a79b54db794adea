// Which reader the flags of PlayModule select, and a start from every kind of source.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/resource_reader.h"
#include "platform/resources.h"
#include "player/module/file_reader.h"
#include "player/module/memory_reader.h"
#include "tests/output/manual_device.h"
#include "tests/output/playback_fixture.h"
#include "tests/output/temp_file.h"

namespace qor {
namespace {

TEST(SourceSelection, LowEightBitsOfTheFlagsPickTheReader) {
    const Player player{.resourceReader = &ResourceReader};
    struct Case {
        uint32_t flags;
        const SourceReader* reader;
    };
    const Case cases[] = {
        {0x00, &ResourceReader}, {0x01, &MemoryReader},      {0x02, &FileReader},
        {0x03, &FileReader},     {0x80, &FileReader},        {0x81, &ResourceReader},
        {0xFF, &ResourceReader}, {0x100, &ResourceReader},   {0x101, &MemoryReader},
        {0x102, &FileReader},    {0xFFFFFF80u, &FileReader},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectReader(player, c.flags), c.reader) << std::hex << c.flags;
    }
}

TEST(SourceSelection, APlayerWithoutAResourceReaderRefusesResourceStarts) {
    ManualDevice device;
    Player player{.outputDevice = &device};
    EXPECT_EQ(SelectReader(player, SourceResource), nullptr);
    const std::vector<uint8_t> song = WriteXm(ToneSong());
    const EmbeddedResource entry{999, ResourceTypeRcData, song.data(),
                                 static_cast<uint32_t>(song.size())};
    const ResourceTable resources{&entry, 1};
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
    const Start starts[] = {
        {0x00, 999, table},          {0x100, 999, table},          {0x81, 999, table},
        {0x01, memory, song.size()}, {0x201, memory, song.size()}, {0x02, filePath, 0},
        {0x03, filePath, 0},         {0x80, filePath, 0},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.flags);
        ASSERT_NE(PlayModule(player, start.source, start.parameter, start.flags), 0u);
        EXPECT_TRUE(AsSamples(device.PlayedAtStart()) == expected.samples);
        EXPECT_EQ(PlayModule(player, 0, 0, 0), 1u);
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace qor
