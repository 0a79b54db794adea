// xmrender's command line: each fault named before the short usage (exit 2), the help and
// the version on standard output, and the progress line, shown only on a terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_xmrender.h"
#include "tests/xmrender/render_fixture.h"

namespace qor {
namespace {

using ArgumentTest = XmrenderFolderTest;

// One faulty command line and the error it must give. The message leaves out the leading
// "xmrender: " and the line's end, which the test adds when it compares. SONG may stand in the
// message too, and is replaced there as well.
struct FaultCase {
    std::vector<std::string> arguments;  // SONG stands for the song's path
    std::string message;                 // the first line on standard error
};

// Runs xmrender once for each case and compares exit status, standard output and the start of
// standard error. A new fault needs only a new row in the table.
TEST_F(ArgumentTest, EachFaultIsNamedThenTheUsageFollows) {
    // A row may hold a value that is above zero and still refused as zero: at 44100 frames a
    // second, 0.00001 seconds is 0.441 of a frame, less than one frame to write.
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
        // A zero length, like --loops 0; an empty name; a name whose extension is not a
        // format written.
        {{"SONG", "-o", "out.wav", "--seconds", "0"}, "--seconds: must be more than 0: 0"},
        {{"SONG", "-o", "out.wav", "--seconds=0.00001"}, "--seconds: must be more than 0: 0.00001"},
        {{"SONG", "-o", "out.wav", "--frames", "0"}, "--frames: must be more than 0: 0"},
        {{"--trace", "SONG", "--ticks", "0"}, "--ticks: must be 1 or more: 0"},
        {{"", "-o", "out.wav"}, "a module's file name is empty"},
        {{"SONG", "-o", ""}, "-o: an empty name"},
        {{"SONG", "-o", "out.mp3"},
         "-o out.mp3: not a name xmrender writes; it writes .wav, .flac and .raw (or give "
         "--format wav, flac or raw)"},
        {{"SONG", "-o", "out.OGG"},
         "-o out.OGG: not a name xmrender writes; it writes .wav, .flac and .raw (or give "
         "--format wav, flac or raw)"},
        // The system's reader: values after '=', abbreviations, and what they may not be.
        {{"SONG", "-o", "out.wav", "--loops=0"}, "--loops: must be 1 or more: 0"},
        {{"SONG", "-o", "out.wav", "--fo=mp3"}, "--format: not wav, flac or raw: mp3"},
        {{"SONG", "-o", "out.wav", "--f", "2"},
         "--f: ambiguous, may be --frames, --fade, --format, --float"},
        {{"SONG", "-o", "out.wav", "--strict=yes"}, "--strict: takes no value"},
        {{"SONG", "-o", "out.wav", "--loud=3"}, "unknown option: --loud"},
        {{"SONG", "-x"}, "unknown option: -x"},
        {{"SONG", "-o"}, "-o: needs a value"},
        {{"SONG", "-o", "out.wav", "--format="}, "--format: not wav, flac or raw: "},
        // Several modules only into a folder.
        {{"SONG", "SONG", "-o", "out.wav"}, "more than one module: SONG and SONG"},
        {{"SONG", "-o", "out.wav", "--out-dir", "."}, "-o and --out-dir: give only one"},
        {{"SONG", "-o", "out.wav", "-j", "2"}, "-j: only with --out-dir"},
        {{"SONG", "--out-dir", ".", "-j", "0"}, "-j: must be 1 or more: 0"},
    };
    for (const FaultCase& c : cases) {
        std::vector<std::string> arguments;
        // Only an argument that is exactly SONG is replaced. A name such as out.wav or an option's
        // value goes through as written.
        for (const std::string& argument : c.arguments)
            arguments.push_back(argument == "SONG" ? song_ : argument);
        std::string message = c.message;
        // Each turn searches from the beginning again, so "more than one module: SONG and SONG"
        // takes two turns. The loop ends only because song_ does not itself contain SONG; a path
        // with those letters would be found again and again.
        for (size_t at = message.find("SONG"); at != std::string::npos; at = message.find("SONG"))
            message.replace(at, 4, song_);
        SCOPED_TRACE(message);
        const ProgramRun run = RunRender(arguments, folder_);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // rfind with position 0 tries only the beginning of the text, so 0 means "starts with" and
        // anything else gives npos. Message, line end and usage are joined in one prefix, so a
        // second line of error before the usage would fail the test.
        EXPECT_EQ(run.err.rfind("xmrender: " + message + "\nusage: xmrender ", 0), 0u) << run.err;
        EXPECT_TRUE(Leftovers().empty());
    }
}

// What the system's reader adds: the value after '=', an unambiguous abbreviation, a short
// option's value joined to it, and --format in any case.
TEST_F(ArgumentTest, ValuesAfterEqualsAbbreviationsAndFormatsInAnyCase) {
    // The plainly spelled render comes first and sets the bytes that each other spelling must
    // reproduce.
    const std::string out = (folder_ / "out.raw").string();
    ASSERT_EQ(RunRender({song_, "-o", out, "--loops", "2"}, folder_).status, 0);
    // Read into memory now, since the loop below removes the file before each run.
    const std::string expected = ReadText(out);
    // Each spelling asks for two loops as raw. The last one gives no --format and writes to
    // out.RAW, so there the format can come only from the extension in capitals.
    const std::vector<std::vector<std::string>> spellings = {
        {"--loops=2", "-o", out},
        {"--loo", "2", "-o", out},
        {"--loops", "2", "-o" + out},
        {"--loops", "2", "-o", out, "--format=RAW"},
        {"--loops", "2", "-o", out, "--form", "Raw"},
        {"--loops", "2", "-o", (folder_ / "out.RAW").string()},
    };
    for (const std::vector<std::string>& spelling : spellings) {
        std::vector<std::string> arguments = spelling;
        arguments.push_back(song_);
        SCOPED_TRACE(spelling.front() + " " + spelling.back());
        // Both possible outputs go before each run, or a file left by the spelling before could
        // pass for this one's. Removing a file that does not exist is no error.
        std::filesystem::remove(out);
        std::filesystem::remove(folder_ / "out.RAW");
        const ProgramRun run = RunRender(arguments, folder_);
        // An assertion that ends the test, because without a successful render there may be no
        // file to read below.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(std::filesystem::exists(out) ? ReadText(out) : ReadText(folder_ / "out.RAW"),
                  expected);
    }
    // --format names what to write under any name.
    const ProgramRun run =
        RunRender({song_, "-o", (folder_ / "out.mp3").string(), "--format", "FLAC"}, folder_);
    EXPECT_EQ(run.status, 0) << run.err;
    // A FLAC stream begins with these four bytes. Without --format the name out.mp3 is refused, as
    // the table of faults shows, so the option both allows the name and decides the content.
    EXPECT_EQ(ReadText(folder_ / "out.mp3").substr(0, 4), "fLaC");
}

// Help and version written to a full device or a closed pipe: exit 1 with one line.
TEST_F(ArgumentTest, HelpThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // Every write to /dev/full fails with ENOSPC, whose system text ends the expected line.
        const ProgramRun full = RunProgramTo(XMRENDER_PATH, {option}, folder_, "/dev/full");
        EXPECT_EQ(full.status, 1);
        EXPECT_EQ(full.err, "xmrender: standard output: No space left on device\n");
        // Writing to a pipe nobody reads raises SIGPIPE, which ends a process by default. The
        // message can appear only if the program outlives the signal and sees the write fail with
        // EPIPE.
        const ProgramRun closed = RunProgramToClosedPipe(XMRENDER_PATH, {option}, folder_);
        EXPECT_EQ(closed.status, 1);
        EXPECT_EQ(closed.err, "xmrender: standard output: Broken pipe\n");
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
    // The whole output is compared, so this text has to change together with the program's
    // version.
    EXPECT_EQ(run.out, "xmrender 0.4\n");
}

// Runs xmrender with standard error on a pseudo-terminal; gives what the terminal shows
// until `until` appears in it (then the render is interrupted) or the program ends.
std::string OnATerminal(const std::vector<std::string>& arguments, const std::string& until,
                        int& status) {
    int terminal = -1;
    // forkpty makes the new terminal the child's standard input and output as well as its standard
    // error. The child must not come back from ExecRenderInChild, or it would run on into the
    // parent's reading loop.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        ExecRenderInChild(arguments);
    }
    std::string shown;
    bool interrupted = false;
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        // Half a minute without output ends the reading, as does a failed poll.
        if (::poll(&ready, 1, 30000) <= 0) break;
        char buffer[256];
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        // Once the child has gone, Linux reports EIO on this side of the terminal rather than an
        // end of file, so a negative result is an ordinary end here.
        if (got <= 0) break;
        shown.append(buffer, static_cast<size_t>(got));
        // The whole text so far is searched, since `until` may arrive split over two reads. An
        // empty `until` would be found at once, so it is ruled out and means: let the program
        // finish.
        if (!interrupted && !until.empty() && shown.find(until) != std::string::npos) {
            ::kill(child, SIGINT);
            // `until` stays in the text, so without this flag each later read would send the
            // signal again. Reading goes on afterwards to collect the program's last lines.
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
    // The status is the raw one from waitpid. A normal exit with 130, which is 128 plus SIGINT's
    // number 2, shows that the program caught the signal and ended by itself instead of being
    // killed by it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    EXPECT_NE(shown.find("\rxmrender: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("% "), std::string::npos) << shown;
    // The length in minutes and seconds: 1000000000000 frames at 44100 a second are 22675736.961
    // s, which is 377928 minutes and 56.961 s.
    EXPECT_NE(shown.find(" of 377928:56.961"), std::string::npos) << shown;
    // Cleared before the last line.
    EXPECT_NE(shown.find("\r\033[Kxmrender: stopped by SIGINT"), std::string::npos) << shown;
    // A short render shows nothing.
    const std::string quiet = OnATerminal({song_, "-o", "/dev/null"}, "", status);
    EXPECT_EQ(quiet, "");
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The pieces of a terminal's output that each redraw leaves on the line: the text between
// carriage returns, without the erase to the line's end.
std::vector<std::string> Redraws(const std::string& shown) {
    // Only text closed by a later carriage return counts, since what follows the last one may be
    // half arrived. "\rA\033[K\rB" gives just "A": the piece before the first return is empty and
    // skipped, the three bytes of the erase are cut out, and B is left for a later call.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = shown.find('\r'); at != std::string::npos; at = shown.find('\r', start)) {
        std::string piece = shown.substr(start, at - start);
        if (const size_t erase = piece.find("\033[K"); erase != std::string::npos)
            piece.erase(erase, 3);
        if (!piece.empty()) pieces.push_back(piece);
        start = at + 1;
    }
    return pieces;
}

// The terminal starts 30 columns wide and shrinks to 12 while the render runs. Output read before
// and after the change is kept apart, so that each width can be checked against its own redraws.
TEST_F(ArgumentTest, TheProgressLineFitsANarrowTerminalAndFollowsItsResize) {
    winsize size{};
    size.ws_col = 30;
    size.ws_row = 10;
    int terminal = -1;
    // The size is given at creation, so the program finds 30 columns from its very first redraw.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (child == 0) {
        ExecRenderInChild(
            {song_, "-o", "/dev/null", "--format", "raw", "--frames", "1000000000000"});
    }
    std::string before;
    std::string after;
    bool resized = false;
    for (;;) {
        pollfd ready{terminal, POLLIN, 0};
        if (::poll(&ready, 1, 30000) <= 0) break;
        char buffer[256];
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0) break;
        (resized ? after : before).append(buffer, static_cast<size_t>(got));
        // Changing the size only after three complete redraws makes sure there is something to
        // check at the first width.
        if (!resized && Redraws(before).size() >= 3) {
            size.ws_col = 12;
            ::ioctl(terminal, TIOCSWINSZ, &size);
            resized = true;
        } else if (resized && Redraws(after).size() >= 4) {
            ::kill(child, SIGINT);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(terminal);
    // The checks wait until the child has been reaped and the terminal closed, so a failed
    // assertion leaves neither behind.
    ASSERT_GE(Redraws(before).size(), 3u) << before;
    for (const std::string& line : Redraws(before)) {
        // One column less than the terminal's 30: the last one stays free, so the line cannot wrap
        // and the carriage return still leads back to its start.
        EXPECT_LE(line.size(), 29u) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    // The first redraw after the resize may have been on its way already.
    const std::vector<std::string> narrow = Redraws(after);
    // Four pieces leave two to check, as the loop passes over the first and the last.
    ASSERT_GE(narrow.size(), 4u) << after;
    for (size_t i = 1; i + 1 < narrow.size(); ++i) {
        // Twelve columns leave room for 11 characters. The name with its colon and space takes 10,
        // while "xmrender:   0%" would take 14, so the percent is dropped.
        EXPECT_EQ(narrow[i], "xmrender: ");
    }
    // At 30 columns the percent fits, the position (27 columns) does not.
    EXPECT_NE(before.find("xmrender:   0%\033[K"), std::string::npos) << before;
    // " of " stands between the position and the whole length, so its absence shows that the
    // position was left out.
    EXPECT_EQ(before.find(" of "), std::string::npos) << before;
}

}  // namespace
}  // namespace qor
