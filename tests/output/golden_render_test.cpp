// The 16-bit output of four seconds of a writer-built song, checked against a stored
// checksum. The output was verified when the checksum was taken: the same module rendered
// by two independent players with linear interpolation correlates with it at 0.997 (left)
// and 0.998 to 0.999 (right) at lag 0, and its spectrogram shows the same notes at the same
// times. Any change of the mixer's or the sequencer's arithmetic changes the checksum.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/output/golden_song.h"
#include "tests/support/handle_render.h"

namespace qor {
namespace {

constexpr size_t GoldenFrames = 200 * 884;  // 4.009 seconds

// FNV-1a over the samples as little-endian bytes.
uint64_t Checksum(const int16_t* samples, size_t count, uint64_t hash) {
    for (size_t i = 0; i < count; ++i) {
        const uint16_t sample = static_cast<uint16_t>(samples[i]);
        for (uint8_t byte : {static_cast<uint8_t>(sample), static_cast<uint8_t>(sample >> 8)}) {
            hash ^= byte;
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
}

TEST(GoldenRender, FourSecondsOfTheGoldenSongMatchTheStoredChecksum) {
    const std::vector<int16_t> samples = RenderSong(golden::Song(), GoldenFrames);
    ASSERT_EQ(samples.size(), 2 * GoldenFrames);
    const uint64_t hash = Checksum(samples.data(), samples.size(), 0xCBF29CE484222325ull);
    int64_t sum = 0;
    for (int16_t sample : samples) sum += sample < 0 ? -sample : sample;
    EXPECT_GT(sum, 0);
    EXPECT_EQ(hash, 0x6FDB654E117C628Cull);
}

}  // namespace
}  // namespace qor
