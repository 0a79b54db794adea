// XM modules written by others, as Debian's game-data packages install them: each loads, is
// playable and is complete, and its first half loads too. Skipped where none is installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "player/module/module_file.h"
#include "tests/module/module_invariants.h"
#include "tests/module/song_fixtures.h"
#include "tests/support/test_folder.h"

namespace qor {
namespace {

// Loads the XM files found on the machine, first whole and then cut in half. InstalledModules
// gathers paths from a fixed list of folders, and both tests walk its result or skip when it is
// empty. The first goes through LoadModuleFile, the second through bytes held in memory. A failed
// ASSERT ends the walk at that module, and the trace names its path.
const char* const ModuleFolders[] = {
    "/usr/share/games/heroes/mod",
    "/usr/share/games/pekka-kana-2/data/music",
    "/usr/share/games/bomberclone/music",
    "/usr/share/games/rafkill/music",
    "/usr/share/games/njam/data",
    "/usr/share/games/ri-li/Ri-li/Sounds",
    "/usr/share/games/solarwolf/data/music",
    "/usr/share/games/vodovod",
    "/usr/share/games/flobopuyo/sfx",
    "/usr/share/games/gemdropx/sounds",
};

std::vector<std::filesystem::path> InstalledModules() {
    std::vector<std::filesystem::path> found;
    for (const char* folder : ModuleFolders) {
        // With an error code, a folder that does not exist gives an empty range and no exception,
        // so absent packages are passed over.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".xm" && entry.is_regular_file())
                found.push_back(entry);
    }
    // Directory order is unspecified, and sorting keeps the order of the walk the same between
    // runs.
    std::sort(found.begin(), found.end());
    return found;
}

TEST(RealModules, EveryInstalledModuleLoadsThroughTheFileReader) {
    std::vector<std::filesystem::path> modules = InstalledModules();
    if (modules.empty()) GTEST_SKIP() << "no XM module of a game-data package is installed";
    for (const auto& path : modules) {
        SCOPED_TRACE(path.string());
        std::string error;
        LoadReport report;
        ModulePtr module = LoadModuleFile(path.string(), error, &report);
        ASSERT_NE(module, nullptr) << error;
        EXPECT_FALSE(report.sourceEnded);
        ExpectPlayableModule(*module);
        EXPECT_GT(module->instrumentCount, 0);
    }
}

TEST(RealModules, FirstHalfOfEveryInstalledModuleLoads) {
    std::vector<std::filesystem::path> modules = InstalledModules();
    if (modules.empty()) GTEST_SKIP() << "no XM module of a game-data package is installed";
    for (const auto& path : modules) {
        SCOPED_TRACE(path.string());
        std::vector<uint8_t> bytes = ReadBytes(path);
        // A file of 1001 bytes is cut to 500. A source that stops early must still count as
        // loaded, with sourceEnded set, and not as a failure.
        bytes.resize(bytes.size() / 2);
        LoadAttempt attempt = AttemptLoad(bytes);
        ASSERT_TRUE(attempt.loaded) << DescribeLoadFailure(attempt.report.failure);
        EXPECT_TRUE(attempt.report.sourceEnded);
        ExpectPlayableModule(*attempt.module);
    }
}

}  // namespace
}  // namespace qor
