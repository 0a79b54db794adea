// The embedded song as committed: what the composer writes, and how it plays.
#include "tools/compose/theme_song.h"

#include <gtest/gtest.h>

#include "tests/content/committed_file.h"
#include "tests/support/module_fixture.h"
#include "tools/compose/level_meter.h"

namespace qor {
namespace {

const char* const SongPath = "resources/theme.xm";

TEST(ThemeSong, ComposerWritesTheCommittedSong) {
    EXPECT_TRUE(WriteXm(ComposeThemeSong()) == CommittedFile(SongPath))
        << SongPath << " differs from what the composer writes; rebuild it with the "
        << "write_theme_song target";
}

TEST(ThemeSong, StaysWellUnderTwoHundredKilobytes) {
    EXPECT_LT(CommittedFile(SongPath).size(), 150u * 1024);
}

// One whole pass as the player renders it, and ten seconds into the loop: no sample may
// reach the limits of 16 bits, where the output would clip. The song must be loud enough
// for that to say something, and it must last a minute and a half before it repeats.
TEST(ThemeSong, OnePassAndTheLoopBackNeverSaturate) {
    const std::vector<uint8_t> bytes = CommittedFile(SongPath);
    qorxm_player* player = nullptr;
    ASSERT_EQ(qorxm_load_memory(bytes.data(), bytes.size(), 0, &player, nullptr), QORXM_OK);
    LevelReport report;
    const bool measured = MeasureLevels(player, 10, 600, report);
    qorxm_free(player);
    ASSERT_TRUE(measured);
    ASSERT_TRUE(report.passEnded);
    EXPECT_EQ(report.saturated, 0u);
    EXPECT_GT(report.peak, 16000);
    EXPECT_GE(static_cast<double>(report.passFrames - report.restartFrames) / 44100, 90.0);
}

}  // namespace
}  // namespace qor
