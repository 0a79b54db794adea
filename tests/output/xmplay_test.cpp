// The xmplay tool as a user runs it: refusals with one line, playing without a terminal
// until a stop signal, and what it plays, captured by SDL's disk driver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/output/capture_compare.h"
#include "tests/output/playback_fixture.h"
#include "tests/output/temp_file.h"
#include "tests/support/test_folder.h"

extern char** environ;

namespace qor {
namespace {

constexpr uint64_t BytesPerSecond = 44100 * 4;
constexpr auto HangLimit = std::chrono::seconds(60);

// xmplay with the given arguments and SDL audio settings; standard input from /dev/null,
// standard output and error into files.
class XmplayRun {
public:
    XmplayRun(const std::vector<std::string>& arguments, const std::vector<std::string>& settings)
        : out_(UniqueTempPath("out.txt")), err_(UniqueTempPath("err.txt")) {
        std::vector<std::string> args{QOR_XMPLAY_PATH};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = settings;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "SDL_", 4) != 0) env.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~XmplayRun() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        std::remove(out_.c_str());
        std::remove(err_.c_str());
    }

    bool Started() const { return pid_ > 0; }
    void Signal(int signal) { kill(pid_, signal); }

    // The exit status (WEXITSTATUS), or -1 when it ended otherwise or did not end in time.
    int Wait() {
        const auto limit = std::chrono::steady_clock::now() + HangLimit;
        int status = 0;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limit) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Out() const { return ReadText(out_); }
    std::string Err() const { return ReadText(err_); }

private:
    std::string out_;
    std::string err_;
    pid_t pid_ = -1;
};

TEST(XmplayTool, RefusesWhatItCannotPlayWithOneClearLine) {
    const std::string song = UniqueTempPath("song.xm");
    WriteTempFile(song, WriteXm(ToneSong()));
    const std::string garbage = UniqueTempPath("garbage.xm");
    WriteTempFile(garbage, std::vector<uint8_t>(300, 'x'));
    const std::string missing = UniqueTempPath("missing.xm");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string driver;
        int exitCode;
        std::string start;
    };
    const Case cases[] = {
        {"missing file", {missing}, "dummy", 1, "xmplay: " + missing + ": "},
        {"not a module", {garbage}, "dummy", 1, "xmplay: " + garbage + ": "},
        {"no audio device", {song}, "no-such-driver", 1, "xmplay: " + song + ": "},
        {"no file", {}, "dummy", 2, "usage: xmplay FILE"},
        {"two files", {song, song}, "dummy", 2, "usage: xmplay FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XmplayRun run(c.arguments, {"SDL_AUDIODRIVER=" + c.driver});
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.Wait(), c.exitCode);
        const std::string err = run.Err();
        EXPECT_EQ(err.rfind(c.start, 0), 0u) << err;
        if (c.exitCode == 1) {
            EXPECT_GT(err.size(), c.start.size() + 1) << "no reason given";
        }
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "not exactly one line: " << err;
        EXPECT_EQ(run.Out(), "");
    }
    std::remove(song.c_str());
    std::remove(garbage.c_str());
}

// Bytes in the capture from its first sound on: what came after the silence that the
// driver wrote while the player was still starting.
uint64_t SoundingBytes(const std::vector<uint8_t>& capture) {
    for (size_t i = 0; i < capture.size(); ++i) {
        if (capture[i] != 0) return capture.size() - i;
    }
    return 0;
}

// Waits until the capture holds at least bytes bytes from its first sound on.
bool WaitForCapture(const std::string& path, uint64_t bytes) {
    const auto limit = std::chrono::steady_clock::now() + HangLimit;
    while (SoundingBytes(ReadBytes(path)) < bytes) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool AllZero(const std::vector<uint8_t>& bytes, uint64_t from) {
    for (uint64_t i = from; i < bytes.size(); ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

TEST(XmplayTool, PlaysWithoutATerminalUntilAStopSignalAndPrintsNothing) {
    const std::vector<uint8_t> bytes = WriteXm(ToneSong());
    const std::string song = UniqueTempPath("signal.xm");
    WriteTempFile(song, bytes);
    const std::vector<int16_t> render = RenderOffline(bytes, 400).samples;
    std::vector<uint8_t> expected(render.size() * 2);
    std::memcpy(expected.data(), render.data(), expected.size());
    struct Stop {
        int signal;
        uint64_t playedBytes;    // how much to let it play first
        uint64_t matchingBytes;  // how much of the song must then be in the capture
    };
    const Stop stops[] = {
        {SIGTERM, 4 * BytesPerSecond, 3 * BytesPerSecond},
        {SIGINT, BytesPerSecond, 0},
        {SIGHUP, BytesPerSecond, 0},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(strsignal(stop.signal));
        const std::string capture = UniqueTempPath("capture.raw");
        std::remove(capture.c_str());
        XmplayRun run({song}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture});
        ASSERT_TRUE(run.Started());
        // The capture file grows once the device is open, after the handlers are in place.
        ASSERT_TRUE(WaitForCapture(capture, stop.playedBytes));
        run.Signal(stop.signal);
        EXPECT_EQ(run.Wait(), 0);
        EXPECT_EQ(run.Out(), "");
        // The disk driver announces itself on standard error; xmplay itself says nothing.
        EXPECT_EQ(run.Err().find("xmplay:"), std::string::npos) << run.Err();

        // What was played is the song from its start, then the silence of the stop.
        const std::vector<uint8_t> captured = ReadBytes(capture);
        const CaptureMatch match = MatchCapture(captured, expected);
        ASSERT_TRUE(match.aligned);
        EXPECT_GE(match.matchingBytes, stop.matchingBytes);
        EXPECT_TRUE(AllZero(captured, match.leadingBytes + match.matchingBytes));
        std::remove(capture.c_str());
    }
    std::remove(song.c_str());
}

}  // namespace
}  // namespace qor
