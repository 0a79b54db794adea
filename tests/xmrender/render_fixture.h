// The song the xmrender tests render, and the WAV readers and song folders they check it with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/saw_instrument.h"
#include "tests/support/test_folder.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {

// A short song that sounds from its first frame: a looped saw on two channels, panned
// apart, with a second note in row 4.
inline XmSong SawSong() {
    XmSong song;
    song.channelCount = 2;
    song.orders = {0};
    XmPattern pattern;
    pattern.rowCount = 8;
    pattern.Put(0, 0, {49, 1, 0, 8, 0x20})
        .Put(0, 1, {56, 1, 0, 8, 0xE0})
        .Put(4, 0, {61, 1, 0, 0, 0});
    song.patterns.push_back(pattern);
    song.instruments.push_back(LoopedSawInstrument());
    return song;
}

inline uint32_t Le32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

inline uint16_t Le16(const std::string& bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
}

inline std::vector<int16_t> SamplesOf(const std::string& wav) {
    std::vector<int16_t> samples((wav.size() - 44) / 2);
    if (!samples.empty()) std::memcpy(samples.data(), wav.data() + 44, samples.size() * 2);
    return samples;
}

// A fresh folder of the test's own holding one song, removed when the test ends; SetUp of
// the test class writes the song with HoldSong.
class SongFolderTest : public testing::Test {
protected:
    void HoldSong(const std::string& prefix, const std::string& name, const XmSong& song) {
        folder_ = FreshTestFolder(prefix);
        song_ = WriteBytes(folder_ / name, WriteXm(song));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::string song_;  // the song's path
};

// A fresh folder holding SawSong as song.xm.
class XmrenderFolderTest : public SongFolderTest {
protected:
    void SetUp() override { HoldSong("qor-xmrender", "song.xm", SawSong()); }

    // The names in the folder besides the song.
    std::vector<std::string> Leftovers() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            if (entry.path().filename() != "song.xm") names.push_back(entry.path().filename());
        return names;
    }
};

// One pass of SawSong: 8 rows of 6 ticks of 882 frames.
constexpr size_t SawSongPassFrames = 8 * 6 * 882;

}  // namespace qor
