// What xmrender leaves on disk: stop signals during a render, an output that is the module,
// an output that is a symbolic link, devices and pipes, and a module whose file ends early.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/hostile_songs.h"
#include "tests/support/run_xmrender.h"
#include "tests/support/test_folder.h"
#include "tests/xmrender/render_fixture.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

using SafeOutputTest = XmrenderFolderTest;

// A song of 32 channels each playing the saw, slow enough to render that a signal finds the
// render running.
XmSong DenseSong() {
    XmSong song = SawSong();
    song.channelCount = 32;
    // Fills row 0 on channels 0 to 31 with notes 37 to 68, in place of SawSong's two notes there.
    for (int channel = 0; channel < 32; ++channel)
        song.patterns[0].Put(0, channel, {static_cast<uint8_t>(37 + channel), 1, 0, 0, 0});
    return song;
}

// xmrender started in the background with its standard error in a file.
class BackgroundRender {
public:
    // Returns in the parent right after the fork, when the child may not yet have started
    // xmrender. A test that sends a signal must first wait until the render has got far enough. No
    // destructor collects the child, so each test has to call Wait.
    BackgroundRender(const std::vector<std::string>& arguments, const std::filesystem::path& err)
        : errorPath_(err) {
        child_ = ::fork();
        if (child_ == 0) {
            const int error = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(error, STDERR_FILENO);
            ExecRenderInChild(arguments);
        }
    }

    // The exit code, or -1 when a signal ended the process.
    int Wait() {
        // Call this once per object: waitpid collects the child, and a second call would find none
        // and leave status at 0, which reads as a normal exit.
        int status = 0;
        ::waitpid(child_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Only valid before Wait; once the child is collected, its process number may belong to
    // another process.
    void Signal(int signal) { ::kill(child_, signal); }
    pid_t Process() const { return child_; }

    // Complete only after Wait, as the child writes the file while it runs.
    std::string Errors() const { return ReadText(errorPath_); }

private:
    pid_t child_ = -1;
    // The tests put this file in their own folder, so it has to be removed before Leftovers is
    // compared.
    std::filesystem::path errorPath_;
};

// True once the process has a file open in the folder (the render's new file, unnamed or
// hidden), waiting at most 20 seconds.
bool WritesInto(pid_t process, const std::filesystem::path& folder) {
    // On Linux each entry here is a symbolic link from a descriptor to the file it has open, so
    // even a file without a name shows up under its folder's path.
    const std::filesystem::path descriptors = "/proc/" + std::to_string(process) + "/fd";
    // 2000 attempts, 10 milliseconds apart, make the 20 seconds.
    for (int attempt = 0; attempt < 2000; ++attempt) {
        // Descriptors may close between the listing and the reading of a link. With an error code,
        // a folder that cannot be opened gives an empty listing and a vanished link an empty path,
        // instead of an exception.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(descriptors, ignored)) {
            const std::string target = std::filesystem::read_symlink(entry.path(), ignored);
            // The slash after the folder keeps out neighbours whose names merely begin alike. The
            // process's own standard error and the module it reads also lie in the folder and do
            // not count as output.
            if (target.rfind(folder.string() + "/", 0) == 0 && !target.ends_with("/err") &&
                !target.ends_with(".xm"))
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A stop signal, its name as the message prints it, and the expected exit code, which is 128 plus
// the signal's number: SIGINT is 2, so 130.
struct SignalCase {
    int signal;
    const char* name;
    int exitCode;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter;
// otherwise it would show the struct's raw bytes.
void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class StopSignalTest : public SafeOutputTest, public testing::WithParamInterface<SignalCase> {};

TEST_P(StopSignalTest, RemovesTheTemporaryFileKeepsTheOldOutputAndExitsWithTheSignal) {
    const SignalCase& c = GetParam();
    // Overwrites the song from SetUp under the same name, which Leftovers leaves out of its list.
    const std::string song = WriteBytes(folder_ / "song.xm", WriteXm(DenseSong()));
    const std::filesystem::path out = folder_ / "out.wav";
    std::ofstream(out) << "old";
    // 20000 seconds are 882000000 frames, about 3.5 GB of samples, so the render is still far from
    // its end when the signal arrives.
    BackgroundRender render({song, "-o", out.string(), "--seconds", "20000"}, folder_ / "err");
    // Sending the signal earlier could end the child before xmrender handles signals or has a file
    // to clean up.
    ASSERT_TRUE(WritesInto(render.Process(), folder_));
    render.Signal(c.signal);
    // A code other than -1 shows that the program handled the signal and exited by itself.
    EXPECT_EQ(render.Wait(), c.exitCode);
    EXPECT_EQ(render.Errors(), std::string("xmrender: stopped by ") + c.name + "; " + out.string() +
                                   " not written\n");
    EXPECT_EQ(ReadText(out), "old");
    std::filesystem::remove(folder_ / "err");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"out.wav"});
}

// SIGKILL gives no chance to clean up: the render's file, its whole length reserved at the
// start, has no name until it is complete, so nothing is left.
TEST_F(SafeOutputTest, SigkillLeavesNothingBehind) {
    const std::string song = WriteBytes(folder_ / "song.xm", WriteXm(DenseSong()));
    const std::filesystem::path out = folder_ / "out.wav";
    std::ofstream(out) << "old";
    BackgroundRender render({song, "-o", out.string(), "--seconds", "20000"}, folder_ / "err");
    ASSERT_TRUE(WritesInto(render.Process(), folder_));
    // Lets the render go on writing for a while, so that the kill comes in the middle of the work.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    render.Signal(SIGKILL);
    // SIGKILL cannot be handled, so Wait reports a process ended by a signal.
    EXPECT_EQ(render.Wait(), -1);
    std::filesystem::remove(folder_ / "err");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"out.wav"});
    EXPECT_EQ(ReadText(out), "old");
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest,
                         testing::Values(SignalCase{SIGINT, "SIGINT", 130},
                                         SignalCase{SIGTERM, "SIGTERM", 143},
                                         SignalCase{SIGHUP, "SIGHUP", 129}),
                         [](const auto& info) { return std::string(info.param.name); });

// The four outputs are the same path, the path with a dot in it, a symbolic link and a hard link.
// Comparing path texts would catch only the first.
TEST_F(SafeOutputTest, AnOutputThatIsTheModuleIsRefusedUnderAnyPath) {
    const std::vector<uint8_t> module = ReadBytes(song_);
    std::filesystem::create_symlink("song.xm", folder_ / "link.xm");
    std::filesystem::create_hard_link(song_, folder_ / "hard.xm");
    for (const std::string& out :
         {song_, (folder_ / "." / "song.xm").string(), (folder_ / "link.xm").string(),
          (folder_ / "hard.xm").string()}) {
        SCOPED_TRACE(out);
        // The format is given because these outputs end in .xm, and the extension would otherwise
        // have to select it.
        const ProgramRun run = RunRender({song_, "-o", out, "--format", "wav"}, folder_);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err,
                  "xmrender: " + out + ": is the module being rendered; it is left as it is\n");
        EXPECT_EQ(ReadBytes(song_), module);
        EXPECT_EQ(Leftovers(), (std::vector<std::string>{"hard.xm", "link.xm"}));
        EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "link.xm"));
    }
}

TEST_F(SafeOutputTest, ALinkIsFollowedToTheFileItNamesAndStaysALink) {
    std::filesystem::create_directories(folder_ / "real");
    // Link targets are relative to the folder of the link, not to the working directory. The
    // second link names a file that does not exist yet, which the render must create.
    std::filesystem::create_symlink("real/target.wav", folder_ / "out.wav");
    std::filesystem::create_symlink("real/new.wav", folder_ / "dangling.wav");
    std::ofstream(folder_ / "real" / "target.wav") << "old";
    const std::string plain = (folder_ / "plain.wav").string();
    ASSERT_EQ(RunRender({song_, "-o", plain}, folder_).status, 0);
    for (const char* link : {"out.wav", "dangling.wav"}) {
        SCOPED_TRACE(link);
        const ProgramRun run = RunRender({song_, "-o", (folder_ / link).string()}, folder_);
        EXPECT_EQ(run.status, 0) << run.err;
        // Putting the new file in place of the link itself would leave a regular file here and the
        // old content in real/target.wav.
        EXPECT_TRUE(std::filesystem::is_symlink(folder_ / link));
        EXPECT_EQ(ReadText(folder_ / link), ReadText(plain));
    }
    std::vector<std::string> real;
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "real"))
        real.push_back(entry.path().filename());
    // A directory is listed in no particular order. The exact list also shows that no temporary
    // file stays next to the targets.
    std::sort(real.begin(), real.end());
    EXPECT_EQ(real, (std::vector<std::string>{"new.wav", "target.wav"}));
}

TEST_F(SafeOutputTest, DevicesAndPipesAreWrittenDirectly) {
    const std::string plain = (folder_ / "plain.wav").string();
    ASSERT_EQ(RunRender({song_, "-o", plain}, folder_).status, 0);
    EXPECT_EQ(RunRender({song_, "-o", "/dev/null"}, folder_).status, 0);
    const ProgramRun toStandardOutput = RunRender({song_, "-o", "/dev/stdout"}, folder_);
    EXPECT_EQ(toStandardOutput.status, 0) << toStandardOutput.err;
    EXPECT_TRUE(toStandardOutput.out == ReadText(plain));
    const std::filesystem::path fifo = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a pipe for writing blocks until someone opens it for reading, so the reader has to
    // run in its own thread, started before the render.
    std::thread reader([&] { received = ReadText(fifo); });
    const ProgramRun run = RunRender({song_, "-o", fifo.string()}, folder_);
    // The thread fills received, which may be read only after the join.
    reader.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(received == ReadText(plain));
    // The render must write into the pipe and not put a regular file in its place.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(SafeOutputTest, AModuleThatEndsEarlyRendersWithAWarningOrIsRefusedWhenStrict) {
    std::vector<uint8_t> bytes = WriteXm(SawSong());
    // Cuts 40 bytes off the end, which falls in the song's only instrument, so the pattern is
    // still whole and the render keeps the full length of a pass.
    bytes.resize(bytes.size() - 40);
    const std::string cut = WriteBytes(folder_ / "cut.xm", bytes);
    const std::string out = (folder_ / "out.wav").string();
    const std::string where =
        "the file ends early, in instrument 1 of 1: it and the instruments "
        "after it are incomplete";
    ProgramRun run = RunRender({cut, "-o", out}, folder_);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "xmrender: warning: " + cut + ": " + where + "\n");
    EXPECT_EQ(ReadText(out).size(), 44 + 4 * SawSongPassFrames);
    // Without this, the output of the first run would hide whether the strict run wrote one.
    std::filesystem::remove(out);
    run = RunRender({cut, "-o", out, "--strict"}, folder_);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "xmrender: " + cut + ": " + where + "; --strict refuses it\n");
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"cut.xm"});
}

// Runs xmrender with standard output opened on `path` with `flags`; the exit code, and its
// standard error in err.
int RenderWithStandardOutputOn(const std::vector<std::string>& arguments, const std::string& path,
                               int flags, const std::filesystem::path& errPath, std::string& err) {
    const pid_t child = ::fork();
    if (child == 0) {
        // No mode is passed, so flags must not contain O_CREAT and the file has to exist already.
        const int out = ::open(path.c_str(), flags);
        const int error = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(error, STDERR_FILENO);
        ExecRender(arguments);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Read after waitpid, when the messages are complete, and then removed so that the next call
    // starts without it.
    err = ReadText(errPath);
    std::filesystem::remove(errPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(SafeOutputTest, StandardOutputThatIsTheModuleIsRefusedAppendedOrNot) {
    const std::vector<uint8_t> module = ReadBytes(song_);
    // O_TRUNC is not among the flags, as it would empty the module at the opening, before xmrender
    // runs.
    for (const int flags : {O_WRONLY | O_APPEND, O_WRONLY, O_RDWR}) {
        SCOPED_TRACE(flags);
        std::string err;
        EXPECT_EQ(
            RenderWithStandardOutputOn({song_, "-o", "-"}, song_, flags, folder_ / "err", err), 1);
        EXPECT_EQ(err,
                  "xmrender: standard output: is the module being rendered; it is left as it "
                  "is\n");
        EXPECT_EQ(ReadBytes(song_), module);
    }
    // Another file on standard output is written as before.
    const std::string other = (folder_ / "other.wav").string();
    // Creates the empty file, since the flags below do not.
    std::ofstream(other) << "";
    std::string err;
    EXPECT_EQ(RenderWithStandardOutputOn({song_, "-o", "-"}, other, O_WRONLY | O_APPEND,
                                         folder_ / "err", err),
              0)
        << err;
    // Starting from an empty file, appending gives exactly one WAV file of one pass.
    EXPECT_EQ(std::filesystem::file_size(other), 44u + SawSongPassFrames * 4);
}

// WritesInto cannot serve here: while the opening blocks, no descriptor for the pipe exists yet,
// so the test waits a fixed time instead. Nothing ever reads the pipe, and a render that did not
// react to the signal would keep Wait from returning.
TEST_F(SafeOutputTest, AStopWhileAPipeWaitsForItsReaderExitsWithTheSignal) {
    const std::filesystem::path fifo = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    BackgroundRender render({song_, "-o", fifo.string()}, folder_ / "err");
    // The render waits in the pipe's opening, for a reader that never comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    render.Signal(SIGINT);
    EXPECT_EQ(render.Wait(), 130);
    EXPECT_EQ(render.Errors(), "xmrender: stopped by SIGINT; " + fifo.string() + " not written\n");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST_F(SafeOutputTest, AStopDuringTheMeasurementOfALongPassEndsTheRenderAtOnce) {
    // Measuring this song's pass takes a second (the fade needs its length first); the stop
    // must not wait for it.
    const std::string song = WriteBytes(folder_ / "loops.xm", WriteXm(NestedLoopsSong()));
    const std::filesystem::path out = folder_ / "out.wav";
    BackgroundRender render({song, "-o", out.string(), "--fade", "1"}, folder_ / "err");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Taken before the signal is sent, so the measured time covers its delivery, the clean-up and
    // the exit.
    const auto signalled = std::chrono::steady_clock::now();
    render.Signal(SIGINT);
    EXPECT_EQ(render.Wait(), 130);
    // A render that finished measuring before it looked at the signal would risk going over this
    // limit.
    EXPECT_LT(std::chrono::steady_clock::now() - signalled, std::chrono::seconds(1));
    EXPECT_EQ(render.Errors(), "xmrender: stopped by SIGINT; " + out.string() + " not written\n");
    std::filesystem::remove(folder_ / "err");
    // The output did not exist before, so after a stop neither it nor a temporary file may be
    // there.
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"loops.xm"});
}

}  // namespace
}  // namespace qor
