// xmrender FILE... --out-dir DIR: each module to DIR/NAME.EXT equal to its single render, a
// failure reported and the rest rendered, two modules of one name refused before anything
// is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_xmrender.h"
#include "tests/support/test_folder.h"
#include "tests/xmrender/render_fixture.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

// Runs the xmrender program over several modules with --out-dir and compares each written file
// with a single render of the same module. Each test starts from a fresh folder holding two
// different modules and an empty out folder; the expected bytes come from a second run of the
// program, not from stored files. Failure cases check the exit code, the message and what the out
// folder holds afterwards.
class BatchTest : public XmrenderFolderTest {
protected:
    void SetUp() override {
        XmrenderFolderTest::SetUp();
        XmSong other = SawSong();
        // The extra note in row 2 makes this module sound different from song.xm, so outputs
        // swapped between the two fail the comparison.
        other.patterns[0].Put(2, 1, {44, 1, 0, 0, 0});
        // With two dots in the name, only the last extension may be replaced: other.song.xm
        // becomes other.song.flac.
        other_ = WriteBytes(folder_ / "other.song.xm", WriteXm(other));
        std::filesystem::create_directory(folder_ / "out");
    }

    // Renders one module alone and returns the file's bytes. The extension in the output name
    // selects the format. A failure is only an EXPECT, because ASSERT needs a function that
    // returns void.
    std::string Single(const std::string& song, const std::string& extension) {
        const std::string out = (folder_ / ("single." + extension)).string();
        const ProgramRun run = RunRender({song, "-o", out}, folder_);
        EXPECT_EQ(run.status, 0) << run.err;
        return ReadText(out);
    }

    std::string other_;
};

TEST_F(BatchTest, EveryModuleEqualsItsSingleRender) {
    for (const char* jobs : {"1", "2", "8"}) {
        SCOPED_TRACE(jobs);
        const std::string out = (folder_ / "out").string();
        const ProgramRun run =
            RunRender({song_, other_, "--out-dir", out, "-j", jobs, "--format=flac"}, folder_);
        ASSERT_EQ(run.status, 0) << run.err;
        // Searching for each message leaves their order open, since parallel renders may finish in
        // either order.
        EXPECT_NE(run.err.find("xmrender: " + song_ + ": written to " + out + "/song.flac\n"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(other_ + ": written to " + out + "/other.song.flac\n"),
                  std::string::npos);
        EXPECT_EQ(ReadText(folder_ / "out" / "song.flac"), Single(song_, "flac"));
        EXPECT_EQ(ReadText(folder_ / "out" / "other.song.flac"), Single(other_, "flac"));
    }
    // WAV by default, the cores' count of renders at once.
    const ProgramRun run = RunRender({"--out-dir", (folder_ / "out").string(), song_}, folder_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadText(folder_ / "out" / "song.wav"), Single(song_, "wav"));
}

TEST_F(BatchTest, AFailureIsReportedAndTheRestRendered) {
    const std::string missing = (folder_ / "missing.xm").string();
    const std::string out = (folder_ / "out").string();
    // The missing module comes first, so song.wav can only appear if the batch goes on past a
    // failure.
    const ProgramRun run = RunRender({missing, song_, "--out-dir", out}, folder_);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("xmrender: " + missing + ": No such file or directory\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadText(folder_ / "out" / "song.wav"), Single(song_, "wav"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out" / "missing.wav"));
}

TEST_F(BatchTest, TwoModulesOfOneNameAreRefusedBeforeAnyRender) {
    std::filesystem::create_directory(folder_ / "sub");
    const std::string twin = WriteBytes(folder_ / "sub" / "song.xm", WriteXm(SawSong()));
    const std::string out = (folder_ / "out").string();
    // The clash is between the second and third modules; an empty out folder shows that even
    // other_, listed first and clashing with nothing, was not rendered.
    const ProgramRun run = RunRender({other_, song_, twin, "--out-dir", out}, folder_);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "xmrender: " + song_ + " and " + twin + ": both would be written to " + out +
                           "/song.wav\n");
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "out"));
    // A regular file given as the folder ends with 1, while the name clash above ends with 2.
    const ProgramRun notAFolder = RunRender({song_, "--out-dir", song_}, folder_);
    EXPECT_EQ(notAFolder.status, 1);
    EXPECT_EQ(notAFolder.err, "xmrender: " + song_ + ": not a directory\n");
}

}  // namespace
}  // namespace qor
