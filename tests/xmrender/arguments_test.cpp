// xmrender's command line: each fault named before the short usage (exit 2), the help and
// the version on standard output, and the progress line, shown only on a terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/support/run_xmrender.h"
#include "tests/xmrender/render_fixture.h"

namespace qor {
namespace {

using ArgumentTest = XmrenderFolderTest;

// One wrong command line and the complaint it must bring. SONG may stand in both fields, because
// the song's path is not known until the fixture has made its folder; the test puts the path in
// before it runs the program.
struct FaultCase {
    std::vector<std::string> arguments;  // SONG stands for the song's path
    std::string message;                 // the first line on standard error
};

TEST_F(ArgumentTest, EachFaultIsNamedThenTheUsageFollows) {
    const FaultCase cases[] = {
        {{"SONG", "-o", "out.wav", "--seconds", "abc"}, "--seconds: not a number: abc"},
        {{"SONG", "-o", "out.wav", "--seconds", "-3"}, "--seconds: must not be negative: -3"},
        {{"SONG", "-o", "out.wav", "--seconds", "nan"}, "--seconds: not a number: nan"},
        {{"SONG", "-o", "out.wav", "--seconds", "1", "--frames", "5"},
         "--seconds and --frames: give only one"},
        {{"SONG", "-o", "out.wav", "--loops", "2", "--seconds", "1"},
         "--loops and --seconds: give only one"},
        {{"SONG", "-o", "out.wav", "--frames", "1", "--loops", "2"},
         "--frames and --loops: give only one"},
        {{"SONG", "-o", "out.wav", "--loops", "0"}, "--loops: must be 1 or more: 0"},
        {{"SONG", "-o", "out.wav", "--frames", "1.5"}, "--frames: not a whole number: 1.5"},
        {{"SONG", "-o", "out.wav", "--frames", "99999999999999999999999"},
         "--frames: too large: 99999999999999999999999"},
        {{"SONG", "-o", "out.wav", "--fade"}, "--fade: needs a value"},
        {{"SONG", "-o", "out.wav", "--format", "mp3"}, "--format: not wav, flac or raw: mp3"},
        {{"SONG"}, "missing -o OUT"},
        {{"-o", "out.wav"}, "missing the module (FILE or --resource ID)"},
        {{"SONG", "other.xm", "-o", "out.wav"}, "more than one module: SONG and other.xm"},
        {{"SONG", "-o", "out.wav", "-o", "b.wav"}, "-o: give only one output"},
        {{"SONG", "-o", "out.wav", "--loud"}, "unknown option: --loud"},
        {{"--info", "--trace", "SONG"}, "--info and --trace: give only one"},
        {{"--info", "SONG", "-o", "out.wav"}, "-o: only for a render, not with --info"},
        {{"--info", "SONG", "--fade", "2"}, "--fade: only for a render, not with --info"},
        {{"--trace", "SONG", "--json"}, "--json: only with --info"},
        {{"SONG", "-o", "out.wav", "--ticks", "5"}, "--ticks: only with --trace"},
    };
    for (const FaultCase& c : cases) {
        std::vector<std::string> arguments;
        // Only an argument that is exactly SONG is swapped for the path; the rest go to the
        // program as written.
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == "SONG" ? song_ : argument);
        std::string message = c.message;
        // Replaces the first SONG only, so a message can name the song once. "more than one
        // module: SONG and other.xm" becomes the path followed by " and other.xm".
        if (const size_t at = message.find("SONG"); at != std::string::npos)
            message.replace(at, 4, song_);
        SCOPED_TRACE(message);
        const ProgramRun run = RunRender(arguments, folder_);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // rfind with position 0 can match only at the start, so this is a "begins with" check: the
        // fault must be the very first line and the usage must follow at once. The wording of the
        // usage after "usage: xmrender " is left open.
        EXPECT_EQ(run.err.rfind("xmrender: " + message + "\nusage: xmrender ", 0), 0u) << run.err;
        EXPECT_TRUE(Leftovers().empty());
    }
}

TEST_F(ArgumentTest, HelpAndVersionGoToStandardOutput) {
    for (const char* help : {"-h", "--help"}) {
        const ProgramRun run = RunRender({help}, folder_);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("usage: xmrender ", 0), 0u);
        for (const char* option : {"--loops N", "--fade S", "--format F", "--strict", "--json"})
            EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    const ProgramRun run = RunRender({"--version"}, folder_);
    EXPECT_EQ(run.status, 0);
    // The whole output is compared, so a new version number has to be entered here as well.
    EXPECT_EQ(run.out, "xmrender 0.4\n");
}

// Runs xmrender with standard error on a pseudo-terminal; gives what the terminal shows
// until `until` appears in it (then the render is interrupted) or the program ends.
std::string OnATerminal(const std::vector<std::string>& arguments, const std::string& until,
                        int& status) {
    int terminal = -1;
    // forkpty puts the child's standard input, output and error all on the new terminal, so the
    // returned text would also hold whatever the program writes to standard output.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        ExecRenderInChild(arguments);
    }
    std::string shown;
    bool interrupted = false;
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        // Thirty seconds without output ends the reading, as does an error from poll.
        if (::poll(&ready, 1, 30000) <= 0) break;
        char buffer[256];
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        // On Linux, reading the terminal after the child's side has closed fails with an error
        // instead of giving 0, so both count as the end.
        if (got <= 0) break;
        shown.append(buffer, static_cast<size_t>(got));
        // Searches everything shown so far, since the awaited text may be split between two reads.
        // An empty `until` has to be excluded: it would be found at once and stop a render meant
        // to finish. Reading goes on after the signal, so the program's closing words are
        // collected too.
        if (!interrupted && !until.empty() && shown.find(until) != std::string::npos) {
            ::kill(child, SIGINT);
            interrupted = true;
        }
    }
    ::waitpid(child, &status, 0);
    ::close(terminal);
    return shown;
}

TEST_F(ArgumentTest, TheProgressLineShowsOnATerminalWhenTheRenderTakesLong) {
    int status = 0;
    // A render far longer than a second, interrupted once the line has shown.
    const std::string shown =
        OnATerminal({song_, "-o", "/dev/null", "--format", "raw", "--frames", "1000000000000"},
                    "s left", status);
    // `status` is the raw value from waitpid. The program must catch SIGINT and exit by itself;
    // death by the signal would fail here. The code 130 is 128 plus 2, the number of SIGINT.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(shown.find("\rxmrender: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("% "), std::string::npos) << shown;
    // The total length as minutes and seconds: 1000000000000 frames / 44100 = 22675736.961 s,
    // which is 377928 minutes and 56.961 s.
    EXPECT_NE(shown.find(" of 377928:56.961"), std::string::npos) << shown;
    // Cleared before the last line.
    EXPECT_NE(shown.find("\r\033[Kxmrender: stopped by SIGINT"), std::string::npos) << shown;
    // A short render shows nothing.
    const std::string quiet = OnATerminal({song_, "-o", "/dev/null"}, "", status);
    // Without a length option the render is one pass of the song, 42336 frames or 0.96 s of sound.
    // Nothing at all may reach the terminal, line breaks included.
    EXPECT_EQ(quiet, "");
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace qor
