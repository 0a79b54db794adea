// The first 30 seconds of the real XM songs that Debian's game-data packages install,
// rendered as the player streams them and checked against the stored list of digests
// (real_song_renders.txt beside this file). A song that is not installed is skipped. When a
// render differs, the failure names the first second that differs and, given the xmrender
// of the build before the change in QOR_PREVIOUS_XMRENDER, the first frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "tests/real_songs/render_list.h"
#include "tests/support/module_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/test_folder.h"

namespace qor {
namespace {

// The bytes of a WAV file's data chunk; empty when the file holds none.
std::string_view WavData(std::string_view file) {
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") return {};
    for (size_t at = 12; at + 8 <= file.size();) {
        const auto* size = reinterpret_cast<const unsigned char*>(file.data() + at + 4);
        const uint64_t bytes = size[0] | size[1] << 8 | size[2] << 16 | uint64_t{size[3]} << 24;
        if (file.substr(at, 4) == "data") return file.substr(at + 8, bytes);
        at += 8 + bytes + (bytes & 1);
    }
    return {};
}

// The package folder and the file name of the song as a test name: "heroes_heroes01".
std::string SongName(const testing::TestParamInfo<StoredRender>& info) {
    std::string relative = info.param.path;
    for (const char* prefix : {"/usr/share/games/", "/usr/share/"})
        if (relative.rfind(prefix, 0) == 0) {
            relative.erase(0, std::string(prefix).size());
            break;
        }
    const std::filesystem::path path(relative);
    std::string name = path.begin()->string() + "_" + path.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

std::string DescribeFrame(const SongRender& render, size_t frame) {
    const qorxm_position& position = render.callPositions[frame / DigestCallFrames];
    std::ostringstream text;
    text << "frame " << frame << " (" << static_cast<double>(frame) / DigestSecondFrames
         << " s; its call starts at order position " << position.order << ", row " << position.row
         << ")";
    return text.str();
}

// The first frame where the render differs from what the previous build's xmrender renders,
// or why that cannot be told.
std::string FirstDifferentFrame(const std::string& previous, const StoredRender& stored,
                                const SongRender& render) {
    const std::filesystem::path folder = FreshTestFolder("real-song-render");
    const ProgramRun run = RunProgram(
        previous, {stored.path, "-o", "-", "--frames", std::to_string(DigestFrames)}, folder);
    std::filesystem::remove_all(folder);
    const std::string_view data = WavData(run.out);
    if (run.status != 0 || data.size() != render.samples.size() * 2)
        return previous + " did not render the song: " + run.err;
    for (size_t i = 0; i < render.samples.size(); ++i) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data() + i * 2);
        const int16_t before = static_cast<int16_t>(bytes[0] | bytes[1] << 8);
        if (before == render.samples[i]) continue;
        std::ostringstream text;
        text << "first different " << DescribeFrame(render, i / 2) << ": "
             << (i % 2 == 0 ? "left" : "right") << " sample " << before << " before, "
             << render.samples[i] << " now";
        return text.str();
    }
    return "the previous build renders the same samples";
}

std::string DescribeChange(const StoredRender& stored, const RenderDigest& digest,
                           const SongRender& render) {
    size_t second = 0;
    while (second < digest.seconds.size() && second < stored.digest.seconds.size() &&
           digest.seconds[second] == stored.digest.seconds[second])
        ++second;
    std::ostringstream text;
    text << stored.path << ": the render differs from the stored one from second " << second
         << " on, at or after " << DescribeFrame(render, second * DigestSecondFrames) << ".\n";
    if (const char* previous = std::getenv("QOR_PREVIOUS_XMRENDER"))
        text << FirstDifferentFrame(previous, stored, render) << ".\n";
    else
        text << "To name the first different frame, run this test again with "
                "QOR_PREVIOUS_XMRENDER=path/to/xmrender of the build before the change.\n";
    text << "If the change of the output is intended, regenerate the stored list with\n"
            "    cmake --build BUILD --target write_real_song_renders\n"
            "and commit tests/real_songs/real_song_renders.txt with the change.";
    return text.str();
}

TEST(RealSongRenders, EveryLineOfTheStoredListIsAnEntry) {
    std::string error;
    EXPECT_FALSE(ReadRenderList(QOR_REAL_SONG_LIST, &error).empty());
    EXPECT_EQ(error, "");
}

class RealSongRender : public testing::TestWithParam<StoredRender> {};

TEST_P(RealSongRender, FirstThirtySecondsMatchTheStoredDigests) {
    const StoredRender& stored = GetParam();
    if (!std::filesystem::exists(stored.path)) GTEST_SKIP() << stored.path << " is not installed";
    std::string error;
    SongRender render;
    ASSERT_TRUE(RenderFromStart(stored.path, DigestFrames, render, error))
        << stored.path << ": " << error;
    ASSERT_EQ(render.samples.size(), size_t{DigestFrames} * 2);
    const RenderDigest digest = DigestRender(render.samples);
    if (digest.whole != stored.digest.whole)
        ADD_FAILURE() << DescribeChange(stored, digest, render);
}

INSTANTIATE_TEST_SUITE_P(Installed, RealSongRender,
                         testing::ValuesIn(ReadRenderList(QOR_REAL_SONG_LIST)), SongName);

}  // namespace

// Names an entry by its song in the test's output.
void PrintTo(const StoredRender& entry, std::ostream* out) {
    *out << entry.path;
}

}  // namespace qor
