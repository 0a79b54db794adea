// What an overwritten output keeps and what a render may not leave: the mode, owner and
// group of the file it replaces, a writable output in a folder that takes no new file, hard
// links, the file size limit, and one style for every write failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_xmrender.h"
#include "tests/support/test_folder.h"
#include "tests/xmrender/render_fixture.h"

namespace qor {
namespace {

using OutputAttributesTest = XmrenderFolderTest;

// The user the tests drop to when they run as root, for whom no permission is refused.
constexpr uid_t Nobody = 65534;

struct Limits {
    bool dropToNobody = false;  // only when running as root
    rlim_t fileSize = RLIM_INFINITY;
};

// Runs xmrender with standard error in folder/err, as another user or with a file size
// limit; gives the exit code (-1 for a signal) and the messages.
ProgramRun RunLimited(const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const Limits& limits) {
    const std::string errorPath = (folder / "err").string();
    const pid_t child = ::fork();
    if (child == 0) {
        if (limits.fileSize != RLIM_INFINITY) {
            const rlimit limit{limits.fileSize, limits.fileSize};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const int error = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(error, STDERR_FILENO);
        if (limits.dropToNobody && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(126);
        ExecRenderInChild(arguments);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadText(errorPath);
    std::filesystem::remove(errorPath);
    return run;
}

struct stat StatOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

TEST_F(OutputAttributesTest, AnOverwrittenFileKeepsItsModeOwnerAndGroup) {
    const std::filesystem::path out = folder_ / "out.wav";
    for (const mode_t mode : {0600, 0640, 0604}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove(out);
        std::ofstream(out) << "old";
        ASSERT_EQ(::chmod(out.c_str(), mode), 0);
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chown(out.c_str(), 1234, 4321), 0);
        }
        const ProgramRun run = RunRender({song_, "-o", out.string()}, folder_);
        ASSERT_EQ(run.status, 0) << run.err;
        const struct stat info = StatOf(out);
        EXPECT_EQ(info.st_mode & 07777, mode);
        if (root) {
            EXPECT_EQ(info.st_uid, 1234u);
            EXPECT_EQ(info.st_gid, 4321u);
        }
        EXPECT_EQ(info.st_size, static_cast<off_t>(44 + 4 * SawSongPassFrames));
    }
    // A new file gets what the umask leaves of read and write for all.
    const ProgramRun run = RunRender({song_, "-o", (folder_ / "new.wav").string()}, folder_);
    ASSERT_EQ(run.status, 0) << run.err;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(StatOf(folder_ / "new.wav").st_mode & 07777, 0666 & ~mask);
}

TEST_F(OutputAttributesTest, AWritableOutputInAReadOnlyFolderIsWrittenWhenComplete) {
    const bool root = ::geteuid() == 0;
    const std::filesystem::path locked = folder_ / "locked";
    std::filesystem::create_directory(locked);
    const std::filesystem::path out = locked / "out.wav";
    std::ofstream(out) << "old content, longer than nothing";
    ASSERT_EQ(::chmod(out.c_str(), 0666), 0);
    std::filesystem::create_hard_link(out, folder_ / "link.wav");
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    ::chmod(song_.c_str(), 0644);
    const ProgramRun run = RunLimited({song_, "-o", out.string()}, folder_, {.dropToNobody = root});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const ProgramRun plain = RunRender({song_, "-o", (folder_ / "plain.wav").string()}, folder_);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(ReadText(out), ReadText(folder_ / "plain.wav"));
    // Written in place: the same file, so its links and mode stay.
    EXPECT_EQ(ReadText(folder_ / "link.wav"), ReadText(out));
    EXPECT_EQ(StatOf(out).st_mode & 07777, 0666u);
    // A new output there is refused, and nothing is written.
    const ProgramRun refused =
        RunLimited({song_, "-o", (locked / "new.wav").string()}, folder_, {.dropToNobody = root});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "xmrender: " + (locked / "new.wav").string() + ": Permission denied\n");
    ::chmod(locked.c_str(), 0755);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(locked))
        names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"out.wav"});
}

TEST_F(OutputAttributesTest, AHardLinkKeepsTheOldContentWhenTheOutputIsReplaced) {
    const std::filesystem::path out = folder_ / "out.wav";
    std::ofstream(out) << "old";
    std::filesystem::create_hard_link(out, folder_ / "other.wav");
    const ProgramRun run = RunRender({song_, "-o", out.string()}, folder_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadText(folder_ / "other.wav"), "old");
    EXPECT_EQ(ReadText(out).size(), 44 + 4 * SawSongPassFrames);
}

TEST_F(OutputAttributesTest, TheFileSizeLimitIsReportedAndLeavesNothing) {
    const std::filesystem::path out = folder_ / "out.wav";
    std::ofstream(out) << "old";
    for (const char* format : {"wav", "flac", "raw"}) {
        SCOPED_TRACE(format);
        const ProgramRun run =
            RunLimited({song_, "-o", out.string(), "--format", format, "--seconds", "60"}, folder_,
                       {.fileSize = 100 * 1024});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "xmrender: " + out.string() +
                               ": the file size limit (ulimit -f) of 102400 bytes is reached\n");
        EXPECT_EQ(ReadText(out), "old");
        EXPECT_EQ(Leftovers(), std::vector<std::string>{"out.wav"});
    }
}

TEST_F(OutputAttributesTest, EveryWriteFailureReadsTheSame) {
    for (const char* format : {"wav", "flac", "raw"}) {
        SCOPED_TRACE(format);
        const ProgramRun run =
            RunRender({song_, "-o", "/dev/full", "--format", format, "--seconds", "5"}, folder_);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "xmrender: /dev/full: No space left on device\n");
        const ProgramRun closed = RunProgramToClosedPipe(
            XMRENDER_PATH, {song_, "-o", "-", "--format", format, "--seconds", "5"}, folder_);
        EXPECT_EQ(closed.status, 1);
        EXPECT_EQ(closed.err, "xmrender: standard output: Broken pipe\n");
    }
}

}  // namespace
}  // namespace qor
