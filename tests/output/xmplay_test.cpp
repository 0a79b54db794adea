// The xmplay tool as a user runs it without a terminal: its command line, refusals with one
// line, a list of songs played one pass each with no gap, and playing until a stop signal;
// what it plays captured by SDL's disk driver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/looping_reader.h"
#include "tests/output/capture_compare.h"
#include "tests/output/playback_fixture.h"
#include "tests/output/temp_file.h"
#include "tests/support/run_program.h"
#include "tests/support/saw_instrument.h"
#include "tests/support/stop_fade.h"
#include "tests/support/test_folder.h"

// Starts the player as a separate process without a terminal and checks its exit code, its
// messages and the sound it would have played. XmplayRun spawns it with both output streams sent
// to files, and Wait() collects the exit code before a test reads those files. For the sound,
// SDL's disk driver writes a raw capture, which is compared byte by byte with samples from the
// offline renderer or the xmrender tool. The helpers between the tests wait for a capture to grow,
// strip WAV headers and build small songs.
extern char** environ;

namespace qor {
namespace {

// 44100 frames of two 16-bit channels, 4 bytes each, make 176400 bytes.
constexpr uint64_t BytesPerSecond = 44100 * 4;
// Applies to each wait on its own: once in Wait() and once in WaitForCapture().
constexpr auto HangLimit = std::chrono::seconds(60);

// xmplay with the given arguments and SDL audio settings; standard input from /dev/null,
// standard output and error into files.
class XmplayRun {
public:
    // Spawns at once and does not wait. A failed spawn shows in Started(), not in an exception or
    // a test failure here.
    XmplayRun(const std::vector<std::string>& arguments, const std::vector<std::string>& settings)
        : out_(UniqueTempPath("out.txt")), err_(UniqueTempPath("err.txt")) {
        std::vector<std::string> args{QOR_XMPLAY_PATH};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // argv points into the strings of args, so args must not change after this loop; the null
        // pointer after it ends the list.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = settings;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            // Drops inherited SDL_ entries, so that only the settings passed by the test choose
            // the audio driver and its file.
            if (std::strncmp(*entry, "SDL_", 4) != 0) env.emplace_back(*entry);
        }
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input is no terminal, so the player cannot take keys here and has to be ended
        // by a signal or by its list running out.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        // posix_spawn returns an error number and promises nothing about the pid in that case, so
        // pid_ is set back to the value that means "not started".
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~XmplayRun() {
        // Still set when a test left early or Wait() gave up; the kill makes sure that the Wait()
        // after it finds an ended process and leaves nothing behind.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        // Removed only after the process has ended, when it can no longer write to them.
        std::remove(out_.c_str());
        std::remove(err_.c_str());
    }

    bool Started() const { return pid_ > 0; }
    // Only for a run that has started and has not been waited for, since pid_ must still name the
    // child.
    void Signal(int signal) { kill(pid_, signal); }

    // The exit status (WEXITSTATUS), or -1 when it ended otherwise or did not end in time.
    int Wait() {
        const auto limit = std::chrono::steady_clock::now() + HangLimit;
        int status = 0;
        // Zero means that the child is still running. On a timeout pid_ is kept, which leaves the
        // killing to the destructor.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > limit) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        // An end by a signal gives -1, so a test expecting 0 after SIGTERM also proves that the
        // player handled the signal and exited by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Reads the file anew on each call; the text is complete only after Wait().
    std::string Out() const { return ReadText(out_); }
    std::string Err() const { return ReadText(err_); }

private:
    std::string out_;
    std::string err_;
    pid_t pid_ = -1;
};

// Counts line ends, so a last line without one is not counted. The result is text to make a failed
// comparison readable.
std::string Lines(const std::string& text) {
    return std::to_string(std::count(text.begin(), text.end(), '\n')) + " lines";
}

// Exit code 1 stands for a file or device that cannot be used, 2 for a wrong command line. The
// second kind also gets a usage line.
TEST(XmplayTool, RefusesWhatItCannotPlayWithOneClearLine) {
    const std::string song = UniqueTempPath("song.xm");
    WriteTempFile(song, WriteXm(ToneSong()));
    const std::string garbage = UniqueTempPath("garbage.xm");
    // Long enough to be read as a file with contents, but with no module header in it.
    WriteTempFile(garbage, std::vector<uint8_t>(300, 'x'));
    const std::string missing = UniqueTempPath("missing.xm");
    // A header and nothing after it: no song to play.
    const std::string headerOnly = UniqueTempPath("header.xm");
    std::vector<uint8_t> header = WriteXm(ToneSong());
    // Keeps the first 60 bytes and the module header after them and cuts off the patterns and
    // instruments.
    header.resize(60 + XmModuleHeaderSize);
    WriteTempFile(headerOnly, header);
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::string driver;
        int exitCode;
        // What standard error must begin with. Entries ending in a line end fix the whole first
        // line, the others leave the reason open.
        std::string start;
    };
    const Case cases[] = {
        {"nothing to play",
         {headerOnly},
         "dummy",
         1,
         "xmplay: " + headerOnly + ": no pattern data: "},
        {"empty name", {""}, "dummy", 2, "xmplay: a file name is empty\n"},
        {"missing file", {missing}, "dummy", 1, "xmplay: " + missing + ": "},
        {"not a module", {garbage}, "dummy", 1, "xmplay: " + garbage + ": "},
        {"no audio device", {song}, "no-such-driver", 1, "xmplay: " + song + ": cannot play: "},
        {"no file", {}, "dummy", 2, "xmplay: no file given\n"},
        {"only options", {"--loop"}, "dummy", 2, "xmplay: no file given\n"},
        {"count not a number",
         {"--loops", "x", song},
         "dummy",
         2,
         "xmplay: --loops: not a number: x\n"},
        {"count missing", {song, "--loops"}, "dummy", 2, "xmplay: --loops: needs a number"},
        {"count zero", {"--loops=0", song}, "dummy", 2, "xmplay: --loops: out of range"},
        {"unknown option", {"--fast", song}, "dummy", 2, "xmplay: unknown option: --fast\n"},
        {"two counts",
         {"--loop", "--loops", "2", song},
         "dummy",
         2,
         "xmplay: --loop and --loops: give only one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dummy driver works without sound hardware, so in the cases that use it the refusal
        // must come from the arguments or the file.
        XmplayRun run(c.arguments, {"SDL_AUDIODRIVER=" + c.driver});
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.Wait(), c.exitCode);
        const std::string err = run.Err();
        EXPECT_EQ(err.rfind(c.start, 0), 0u) << err;
        if (c.exitCode == 1) {
            // The extra 1 is the line end: the text has to be longer than the prefix and the line
            // end together, so at least one character of reason is there.
            EXPECT_GT(err.size(), c.start.size() + 1) << "no reason given";
            EXPECT_EQ(Lines(err), "1 lines") << err;
        } else {
            // The problem, then the short usage.
            EXPECT_EQ(Lines(err), "2 lines") << err;
            EXPECT_NE(err.find("\nusage: xmplay "), std::string::npos) << err;
        }
        // Errors must not reach standard output, where a script would take them for results.
        EXPECT_EQ(run.Out(), "");
    }
    // The sound system's own reason comes with the message.
    XmplayRun noDevice({song}, {"SDL_AUDIODRIVER=no-such-driver"});
    EXPECT_EQ(noDevice.Wait(), 1);
    EXPECT_NE(noDevice.Err().find("no-such-driver"), std::string::npos) << noDevice.Err();
    std::remove(song.c_str());
    std::remove(garbage.c_str());
    std::remove(headerOnly.c_str());
}

// Help and version must work with an unusable audio driver and even with a file that does not
// exist, so they are answered before either is touched.
TEST(XmplayTool, HelpAndVersionGoToStandardOutput) {
    struct Case {
        std::vector<std::string> arguments;
        std::string start;
    };
    const Case cases[] = {
        {{"--help"}, "usage: xmplay [options] FILE..."},
        {{"-h"}, "usage: xmplay [options] FILE..."},
        {{"no-such-file.xm", "--help"}, "usage: xmplay [options] FILE..."},
        {{"--version"}, "xmplay "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        XmplayRun run(c.arguments, {"SDL_AUDIODRIVER=no-such-driver"});
        EXPECT_EQ(run.Wait(), 0);
        EXPECT_EQ(run.Out().rfind(c.start, 0), 0u) << run.Out();
        EXPECT_EQ(run.Err(), "");
    }
    // Writing to /dev/full fails with "no space left", which checks that the player notices lost
    // output and does not exit with 0.
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const std::string err = UniqueTempPath("full-err.txt");
        const std::string command =
            std::string(QOR_XMPLAY_PATH) + " " + option + " > /dev/full 2> " + err;
        // The shell is needed for the redirections. std::system returns a wait status and not the
        // bare exit code, hence the macros below.
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(ReadText(err), "xmplay: standard output: No space left on device\n");
        std::remove(err.c_str());
    }
    XmplayRun help({"--help"}, {});
    ASSERT_EQ(help.Wait(), 0);
    // Looks for the options and keys one by one, so the wording around them can change freely.
    for (const char* shown : {"--loop", "--loops N", "pause", "mute", "q, Ctrl-C"}) {
        EXPECT_NE(help.Out().find(shown), std::string::npos) << shown;
    }
}

// Bytes in the capture from its first sound on: what came after the silence that the
// driver wrote while the player was still starting.
uint64_t SoundingBytes(const std::vector<uint8_t>& capture) {
    // Works on bytes, not frames. With 1000 zero bytes at the start of 5000 the result is 4000;
    // since the first sounding frame can itself begin with a zero byte, the count may start inside
    // it.
    for (size_t i = 0; i < capture.size(); ++i) {
        if (capture[i] != 0) return capture.size() - i;
    }
    // An empty or wholly silent capture counts as nothing played yet.
    return 0;
}

// Waits until the capture holds at least bytes bytes from its first sound on.
bool WaitForCapture(const std::string& path, uint64_t bytes) {
    const auto limit = std::chrono::steady_clock::now() + HangLimit;
    // Reads the whole file again on each round, as the player keeps appending to it. Only sounding
    // data counts, so silence before the song cannot satisfy the wait.
    while (SoundingBytes(ReadBytes(path)) < bytes) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A start at or past the end gives true: nothing left after the song is as good as silence.
bool AllZero(const std::vector<uint8_t>& bytes, uint64_t from) {
    for (uint64_t i = from; i < bytes.size(); ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// Each signal gets a fresh player and capture file. Exit code 0 shows an orderly stop, and the
// capture shows that the sound was faded and not cut.
TEST(XmplayTool, PlaysALoopingSongWithoutATerminalUntilAStopSignalAndPrintsNothing) {
    const std::vector<uint8_t> bytes = WriteXm(ToneSong());
    const std::string song = UniqueTempPath("signal.xm");
    WriteTempFile(song, bytes);
    const std::vector<int16_t> render = RenderOffline(bytes, 400).samples;
    // Each 16-bit sample takes two bytes; the copy gives the render the byte layout that the
    // capture is compared in.
    std::vector<uint8_t> expected(render.size() * 2);
    std::memcpy(expected.data(), render.data(), expected.size());
    struct Stop {
        int signal;
        uint64_t playedBytes;    // how much to let it play first
        uint64_t matchingBytes;  // how much of the song must then be in the capture
    };
    // Only SIGTERM is tested at length: 4 s are played, 705600 bytes, and 3 s of them must match.
    // The other two ask for no minimum, but what they played must still be in step.
    const Stop stops[] = {
        {SIGTERM, 4 * BytesPerSecond, 3 * BytesPerSecond},
        {SIGINT, BytesPerSecond, 0},
        {SIGHUP, BytesPerSecond, 0},
    };
    for (const Stop& stop : stops) {
        SCOPED_TRACE(strsignal(stop.signal));
        const std::string capture = UniqueTempPath("capture.raw");
        // A capture already there would satisfy WaitForCapture() before the player had opened its
        // device.
        std::remove(capture.c_str());
        XmplayRun run({"--loop", song}, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture});
        ASSERT_TRUE(run.Started());
        // The capture file grows once the device is open, after the handlers are in place.
        ASSERT_TRUE(WaitForCapture(capture, stop.playedBytes));
        run.Signal(stop.signal);
        EXPECT_EQ(run.Wait(), 0);
        EXPECT_EQ(run.Out(), "");
        // The disk driver announces itself on standard error; xmplay itself says nothing.
        EXPECT_EQ(run.Err().find("xmplay:"), std::string::npos) << run.Err();

        // What was played is the song from its start, then its fade at the stop, then
        // silence.
        const MutedCapture match =
            MatchStoppedCapture(ReadBytes(capture), expected, LoopingReader::FadeFrames);
        EXPECT_TRUE(match.inStep);
        // An empty muted range means that no silence came between the start of the song and the
        // stop.
        EXPECT_EQ(match.mutedStart, match.mutedEnd) << "the sound broke off before the stop";
        EXPECT_GE(match.comparedBytes, stop.matchingBytes);
        std::remove(capture.c_str());
    }
    std::remove(song.c_str());
}

// The song's passes as xmrender renders them by default (one) or with --loops, as the
// samples of its WAV file.
std::vector<uint8_t> RenderedPasses(const std::string& song, uint32_t passes) {
    // The render gets a folder of its own, which is removed with everything in it once the WAV
    // file has been read.
    const std::filesystem::path folder = FreshTestFolder("xmplay-render");
    const std::string out = (folder / "passes.wav").string();
    std::vector<std::string> arguments{song, "-o", out};
    // One pass is requested by leaving the option out, so the comparison also covers xmrender's
    // default.
    if (passes != 1) arguments.insert(arguments.end(), {"--loops", std::to_string(passes)});
    const ProgramRun run = RunProgram(XMRENDER_PATH, arguments, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> wav = ReadBytes(out);
    std::filesystem::remove_all(folder);
    // A WAV header of the plain kind is 44 bytes. This check does not end the function, so the
    // std::min below keeps the erase within a shorter file.
    EXPECT_GE(wav.size(), 44u);
    wav.erase(wav.begin(), wav.begin() + std::min<ptrdiff_t>(44, wav.size()));
    return wav;
}

TEST(XmplayTool, PlaysAListPassByPassBackToBackAndSkipsWhatCannotBeLoaded) {
    const std::string firstPath = UniqueTempPath("first.xm");
    const std::string secondPath = UniqueTempPath("second.xm");
    WriteTempFile(firstPath, WriteXm(ToneSong()));
    WriteTempFile(secondPath, WriteXm(ToneSong(140, 5)));
    // The passes of each song as xmrender renders them, back to back.
    const auto bothRendered = [&](uint32_t passes) {
        // Each song's passes stay together: with two passes the order is first, first, second,
        // second.
        std::vector<uint8_t> both = RenderedPasses(firstPath, passes);
        const std::vector<uint8_t> then = RenderedPasses(secondPath, passes);
        both.insert(both.end(), then.begin(), then.end());
        return both;
    };
    const std::string missing = UniqueTempPath("gone.xm");
    // A playlist naming the two songs relative to its own folder, a comment and a blank
    // line between them, with the line ends of another system.
    const std::string playlist = UniqueTempPath("list.m3u");
    // Keeps what follows the last slash. Without a slash, npos + 1 wraps to 0 and the whole path
    // is kept.
    const auto baseName = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
    const std::string listText =
        "#EXTM3U\r\n" + baseName(firstPath) + "\r\n\r\n" + baseName(secondPath) + "\r\n";
    WriteTempFile(playlist, std::vector<uint8_t>(listText.begin(), listText.end()));
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        uint32_t passes;
        int exitCode;
        // How many times the missing file must be reported, once for each place it has in the
        // list.
        int messages;
    };
    // A file that cannot be loaded does not end the list: both songs are still expected in full,
    // and only the exit code 1 and the messages tell of it.
    const Case cases[] = {
        {"two songs", {firstPath, secondPath}, 1, 0, 0},
        {"a missing file before, between and after",
         {missing, firstPath, missing, secondPath, missing},
         1,
         1,
         3},
        {"two passes each", {"--loops", "2", firstPath, secondPath}, 2, 0, 0},
        {"a playlist", {playlist}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> expected = bothRendered(c.passes);
        const std::string capture = UniqueTempPath("list.raw");
        XmplayRun run(c.arguments, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture});
        ASSERT_TRUE(run.Started());
        // It ends by itself after the last song.
        EXPECT_EQ(run.Wait(), c.exitCode);
        EXPECT_EQ(run.Out(), "");
        const std::string err = run.Err();
        size_t reported = 0;
        // Searches on from one byte after each hit, so the same message is not counted twice. The
        // text after the colon is left open.
        for (size_t at = err.find("xmplay: " + missing + ": "); at != std::string::npos;
             at = err.find("xmplay: " + missing + ": ", at + 1)) {
            ++reported;
        }
        EXPECT_EQ(reported, static_cast<size_t>(c.messages)) << err;
        const std::vector<uint8_t> captured = ReadBytes(capture);
        const CaptureMatch match = MatchCapture(captured, expected);
        ASSERT_TRUE(match.aligned);
        // Since the expected bytes are the two songs joined, a full match also proves that there
        // is no gap between them.
        EXPECT_EQ(match.matchingBytes, expected.size());
        // Behind the last song only silence may follow; anything else would mean that something
        // was played too often or too long.
        EXPECT_TRUE(AllZero(captured, match.leadingBytes + match.matchingBytes));
        std::remove(capture.c_str());
    }
    std::remove(firstPath.c_str());
    std::remove(secondPath.c_str());
    std::remove(playlist.c_str());
}

// xmrender's samples of the song with the options, as a WAV's data.
std::vector<uint8_t> RenderedWith(const std::string& song,
                                  const std::vector<std::string>& options) {
    const std::filesystem::path folder = FreshTestFolder("xmplay-render-with");
    const std::string out = (folder / "render.wav").string();
    std::vector<std::string> arguments{song, "-o", out};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ProgramRun run = RunProgram(XMRENDER_PATH, arguments, folder);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<uint8_t> wav = ReadBytes(out);
    std::filesystem::remove_all(folder);
    // Bytes 40 to 43 hold the length of the sample data, lowest byte first: 16, 2, 0, 0 means 16 +
    // 2 * 256 = 528. A file too short for a header gives 0.
    const uint32_t data =
        wav.size() >= 44 ? wav[40] | wav[41] << 8 | wav[42] << 16 | wav[43] << 24 : 0;
    // Both ends are limited to the file's size, so a short file gives fewer samples or none.
    // Anything stored after the sample data is left out.
    return std::vector<uint8_t>(wav.begin() + std::min<size_t>(44, wav.size()),
                                wav.begin() + std::min<size_t>(44 + data, wav.size()));
}

// --solo and --mute play what xmrender renders with them; --start begins the first song there
// (on a block of 884 frames: 25 of them here).
TEST(XmplayTool, MutesSolosAndStartsAsXmrenderRendersThem) {
    const std::string song = UniqueTempPath("muted.xm");
    WriteTempFile(song, WriteXm(ToneSong()));
    struct Case {
        std::vector<std::string> options;
    };
    // 0.50113379 s times 44100 is 22100 frames, exactly 25 blocks of 884, so the start needs no
    // rounding to a block.
    const Case cases[] = {{{"--solo", "2"}}, {{"--mute", "1,3"}}, {{"--start", "0.50113379"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.front());
        const std::vector<uint8_t> expected = RenderedWith(song, c.options);
        // With an empty render the comparison below would succeed without any sound.
        ASSERT_FALSE(expected.empty());
        const std::string capture = UniqueTempPath("muted.raw");
        // The same options go to both programs, so what is checked is their agreement, not a fixed
        // result.
        std::vector<std::string> arguments = c.options;
        arguments.push_back(song);
        XmplayRun run(arguments, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture});
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.Wait(), 0) << run.Err();
        const CaptureMatch match = MatchCapture(ReadBytes(capture), expected);
        ASSERT_TRUE(match.aligned);
        EXPECT_EQ(match.matchingBytes, expected.size());
        std::remove(capture.c_str());
    }
    // Channels are counted from 1, so 0 is refused as a wrong command line with exit code 2.
    XmplayRun wrong({"--solo", "0", song}, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(wrong.Wait(), 2);
    EXPECT_EQ(
        wrong.Err().rfind("xmplay: --solo: not a list of channels from 1 to 32 (1,3,5-8): 0\n", 0),
        0u)
        << wrong.Err();
    std::remove(song.c_str());
}

// --repeat starts the list again after its last song with no gap; --shuffle plays every
// file once in some order.
TEST(XmplayTool, RepeatsTheWholeListAndShufflesIt) {
    const std::string firstPath = UniqueTempPath("rfirst.xm");
    const std::string secondPath = UniqueTempPath("rsecond.xm");
    WriteTempFile(firstPath, WriteXm(ToneSong()));
    WriteTempFile(secondPath, WriteXm(ToneSong(140, 5)));
    const std::vector<uint8_t> first = RenderedPasses(firstPath, 1);
    const std::vector<uint8_t> second = RenderedPasses(secondPath, 1);
    // Two rounds of first and second joined; the start of the second round within it is where a
    // gap would show.
    std::vector<uint8_t> rounds;
    for (int round = 0; round < 2; ++round) {
        rounds.insert(rounds.end(), first.begin(), first.end());
        rounds.insert(rounds.end(), second.begin(), second.end());
    }
    const std::string capture = UniqueTempPath("repeat.raw");
    {
        XmplayRun run({"--repeat", firstPath, secondPath},
                      {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture});
        ASSERT_TRUE(run.Started());
        // The repeated list does not end by itself, so the player is stopped once two rounds have
        // been captured. What it played beyond them is not compared.
        ASSERT_TRUE(WaitForCapture(capture, rounds.size()));
        run.Signal(SIGTERM);
        EXPECT_EQ(run.Wait(), 0);
        const CaptureMatch match = MatchCapture(ReadBytes(capture), rounds);
        ASSERT_TRUE(match.aligned);
        EXPECT_EQ(match.matchingBytes, rounds.size());
    }
    // The same path serves the shuffled run, whose capture must not be mixed up with this one.
    std::remove(capture.c_str());
    std::vector<uint8_t> oneOrder = first;
    oneOrder.insert(oneOrder.end(), second.begin(), second.end());
    std::vector<uint8_t> otherOrder = second;
    otherOrder.insert(otherOrder.end(), first.begin(), first.end());
    XmplayRun run({"--shuffle", firstPath, secondPath},
                  {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture});
    ASSERT_TRUE(run.Started());
    EXPECT_EQ(run.Wait(), 0);
    const std::vector<uint8_t> captured = ReadBytes(capture);
    // Either order is right, so the better match counts. Both expected captures have the same
    // length, and only a whole match of one of them reaches it.
    const uint64_t matching = std::max(MatchCapture(captured, oneOrder).matchingBytes,
                                       MatchCapture(captured, otherOrder).matchingBytes);
    EXPECT_EQ(matching, oneOrder.size());
    std::remove(capture.c_str());
    std::remove(firstPath.c_str());
    std::remove(secondPath.c_str());
}

// A song of `ticks` ticks of 20 ms (BPM 125) in one pattern, one note of its own pitch.
XmSong ShortSong(int ticks, uint8_t note) {
    XmSong song;
    // Keeps rows times ticks per row equal to the length asked for: 40 ticks become 20 rows of 2,
    // 1 tick becomes 1 row of 1. An odd count cannot be halved, so it gets one tick per row.
    song.tempo = ticks % 2 == 0 ? 2 : 1;
    song.instruments.push_back(LoopedSawInstrument());
    XmPattern pattern;
    pattern.rowCount = static_cast<uint16_t>(ticks / song.tempo);
    // A single note at the first row of the first channel; the looped instrument lets it sound on
    // to the end of the song.
    pattern.Put(0, 0, XmCell{.note = note, .instrument = 1});
    song.patterns = {pattern};
    song.orders = {0};
    return song;
}

TEST(XmplayTool, AListOfSongsShorterThanTheRingPlaysEverySongAndReportsEveryBadFile) {
    // Songs of 20 ms, 0.4 s and 0.8 s, several of each, then a missing file: the first ones
    // all fit in the two seconds rendered ahead at the start.
    const int ticks[] = {1, 1, 1, 20, 20, 40, 40, 40, 40, 40};
    std::vector<std::string> files;
    std::vector<std::vector<uint8_t>> renders;
    // At 20 ms a tick the first six songs last 0.06 + 0.8 + 0.8 = 1.66 s and the seventh takes the
    // sum to 2.46 s, so the list runs from songs that fit in the two seconds ahead to songs that
    // do not.
    for (size_t i = 0; i < std::size(ticks); ++i) {
        files.push_back(UniqueTempPath("short" + std::to_string(i) + ".xm"));
        // The pitch rises with the index, so songs of equal length still differ and the search
        // below cannot take one for another.
        WriteTempFile(files.back(), WriteXm(ShortSong(ticks[i], static_cast<uint8_t>(40 + i))));
        renders.push_back(RenderedPasses(files.back(), 1));
    }
    const std::string missing = UniqueTempPath("after.xm");
    std::vector<std::string> arguments = files;
    // Last in the list, so its message appears only if the player gets through the songs before it
    // and still reports the failure.
    arguments.push_back(missing);
    const std::string capture = UniqueTempPath("short-list.raw");
    XmplayRun run(arguments, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture});
    ASSERT_TRUE(run.Started());
    // The songs played, but one file could not be loaded, and that alone makes the exit code 1.
    EXPECT_EQ(run.Wait(), 1);
    EXPECT_NE(run.Err().find("xmplay: " + missing + ": "), std::string::npos) << run.Err();
    // Every song is heard whole, in the list's order (short ones may have silence between).
    const std::vector<uint8_t> captured = ReadBytes(capture);
    auto from = captured.begin();
    for (size_t i = 0; i < renders.size(); ++i) {
        SCOPED_TRACE("song " + std::to_string(i + 1));
        // An empty render would be found anywhere, and the search would prove nothing.
        ASSERT_FALSE(renders[i].empty());
        const auto found = std::search(from, captured.end(), renders[i].begin(), renders[i].end());
        ASSERT_NE(found, captured.end());
        // The next search starts behind this match, which enforces the list's order and keeps two
        // songs from sharing the same bytes.
        from = found + static_cast<ptrdiff_t>(renders[i].size());
    }
    for (const std::string& file : files) std::remove(file.c_str());
    std::remove(capture.c_str());
}

}  // namespace
}  // namespace qor
