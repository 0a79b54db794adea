// xmrender FILE -o OUT.wav: the header, exactly the frames asked for, the same samples as
// the player's own rendering from the start of play, and outputs that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/handle_render.h"
#include "tests/support/run_xmrender.h"
#include "tests/support/saw_instrument.h"
#include "tests/support/test_folder.h"
#include "tests/xmrender/render_fixture.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

using RenderWavTest = XmrenderFolderTest;

// A frame is two channels of 16 bits, 4 bytes, so 1000 frames give 4000 bytes of samples after a
// 44-byte header.
TEST_F(RenderWavTest, TheHeaderDescribes16BitStereoPcmAt44100Hz) {
    const std::string out = (folder_ / "out.wav").string();
    const ProgramRun run = RunRender({song_, "-o", out, "--frames", "1000"}, folder_);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string wav = ReadText(out);
    ASSERT_EQ(wav.size(), 44u + 4000u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4044 - 8 = 4036.
    EXPECT_EQ(Le32(wav, 4), 36u + 4000u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le32(wav, 16), 16u);
    EXPECT_EQ(Le16(wav, 20), 1);  // PCM
    EXPECT_EQ(Le16(wav, 22), 2);
    EXPECT_EQ(Le32(wav, 24), 44100u);
    // Bytes per second: 44100 frames of 4 bytes. The next two fields are the bytes per frame and
    // the bits per sample.
    EXPECT_EQ(Le32(wav, 28), 176400u);
    EXPECT_EQ(Le16(wav, 32), 4);
    EXPECT_EQ(Le16(wav, 34), 16);
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(Le32(wav, 40), 4000u);
    EXPECT_EQ(std::filesystem::status(out).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::owner_read);
}

// Command-line words that set the length, and the frames they must give. No words at all means one
// pass of the song.
struct LengthCase {
    std::vector<std::string> option;
    size_t frames;
};

class RenderWavLength : public RenderWavTest, public testing::WithParamInterface<LengthCase> {};

// The expected samples come from RenderSong on the same song, built in memory, so this compares
// the program with the player and not with a stored file. The size is asserted first, so a wrong
// length is reported as such. The samples are compared inside EXPECT_TRUE because EXPECT_EQ would
// try to print the vectors, which hold over five million values for 60 seconds.
TEST_P(RenderWavLength, WritesExactlyTheFramesAskedForAsThePlayerRendersThem) {
    const std::string out = (folder_ / "out.wav").string();
    std::vector<std::string> arguments{song_, "-o", out};
    arguments.insert(arguments.end(), GetParam().option.begin(), GetParam().option.end());
    const ProgramRun run = RunRender(arguments, folder_);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string wav = ReadText(out);
    ASSERT_EQ(wav.size(), 44 + 4 * GetParam().frames);
    const std::vector<int16_t> samples = SamplesOf(wav);
    EXPECT_TRUE(samples == RenderSong(SawSong(), GetParam().frames));
}

// One pass is 8 * 6 * 882 = 42336 frames, so 88401, 200000 and the 60 seconds (2646000 frames) run
// past the end of the song and need it to go on playing, while 0.5 seconds is 22050 frames and
// stops inside the first pass. Three loops are 127008 frames.
INSTANTIATE_TEST_SUITE_P(
    Lengths, RenderWavLength,
    testing::Values(LengthCase{{"--frames", "1"}, 1}, LengthCase{{"--frames", "884"}, 884},
                    LengthCase{{"--frames", "885"}, 885}, LengthCase{{"--frames", "88401"}, 88401},
                    LengthCase{{"--frames", "200000"}, 200000},
                    LengthCase{{"--seconds", "0.5"}, 22050},
                    LengthCase{{"--seconds", "60"}, 60 * 44100}, LengthCase{{}, SawSongPassFrames},
                    LengthCase{{"--loops", "3"}, 3 * SawSongPassFrames}));

// Standard output must carry the file's bytes and nothing else, so the test also requires that no
// message goes to standard error.
TEST_F(RenderWavTest, ADashWritesTheSameFileToStandardOutput) {
    const std::string out = (folder_ / "out.wav").string();
    ASSERT_EQ(RunRender({song_, "-o", out, "--frames", "3000"}, folder_).status, 0);
    const ProgramRun run = RunRender({song_, "-o", "-", "--frames", "3000"}, folder_);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out == ReadText(out));
    EXPECT_EQ(run.err, "");
}

// An output that cannot be written; name becomes the last part of the test's name, so it may hold
// only letters, digits and underscores.
struct UnwritableCase {
    const char* name;
    std::string output;  // relative to the test's folder, or absolute
    std::string reason;
};

class RenderWavUnwritable : public RenderWavTest,
                            public testing::WithParamInterface<UnwritableCase> {};

TEST_P(RenderWavUnwritable, IsAnErrorThatNamesTheOutputAndLeavesNoFile) {
    const UnwritableCase& c = GetParam();
    // Made for each case, though only the case named Folder writes to it, so that the same list of
    // leftovers holds for all three.
    std::filesystem::create_directories(folder_ / "folder");
    // Absolute paths such as /dev/full are used as they are; the others are placed in the test's
    // folder.
    const std::string out = c.output[0] == '/' ? c.output : (folder_ / c.output).string();
    const ProgramRun run = RunRender({song_, "-o", out, "--frames", "100000"}, folder_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "xmrender: " + out + ": " + c.reason + "\n");
    // Neither the output nor a temporary file may remain, in the test's folder or inside the
    // folder given as output.
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"folder"});
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "folder"));
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, RenderWavUnwritable,
    testing::Values(UnwritableCase{"MissingFolder", "missing/out.wav", "No such file or directory"},
                    UnwritableCase{"Folder", "folder", "is a directory"},
                    UnwritableCase{"FullDevice", "/dev/full", "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

// The error names the module, not the output, and the output must not have been created by then.
TEST_F(RenderWavTest, AModuleThatCannotBeLoadedLeavesNoOutput) {
    const std::string missing = (folder_ / "missing.xm").string();
    const std::string out = (folder_ / "out.wav").string();
    const ProgramRun run = RunRender({missing, "-o", out}, folder_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "xmrender: " + missing + ": No such file or directory\n");
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(RenderWavTest, ALengthBeyondWhatAWavFileHoldsIsRefused) {
    const std::string out = (folder_ / "out.wav").string();
    // One frame more than the message allows. The refusal exits with 2, where a failed load or
    // write exits with 1, and leaves no file in the folder.
    const ProgramRun run = RunRender({song_, "-o", out, "--frames", "1073741797"}, folder_);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "xmrender: at most 1073741796 frames fit in a WAV file\n");
    EXPECT_TRUE(Leftovers().empty());
}

// Ten frames take 44 + 40 bytes, so the three old bytes are gone, and the list of names shows that
// no temporary file stays beside the new one.
TEST_F(RenderWavTest, ReplacesAnExistingFileOnlyWhenTheRenderSucceeded) {
    const std::filesystem::path out = folder_ / "out.wav";
    std::ofstream(out) << "old";
    ASSERT_EQ(RunRender({song_, "-o", out.string(), "--frames", "10"}, folder_).status, 0);
    EXPECT_EQ(std::filesystem::file_size(out), 44u + 40u);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"out.wav"});
}

}  // namespace
}  // namespace qor
