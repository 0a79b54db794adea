// xmplay on a terminal: a pseudo-terminal made here plays the listener, types keys and reads
// the status line; the terminal's modes must be as before on every way out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/looping_reader.h"
#include "tests/output/playback_fixture.h"
#include "tests/output/temp_file.h"
#include "tests/support/hostile_songs.h"
#include "tests/support/stop_fade.h"
#include "tests/support/test_folder.h"

// Runs the player on a pseudo-terminal and checks what a listener at the keyboard would see and
// hear. TerminalRun forks the program onto the slave side and keeps the master side, through which
// the tests type keys, read the drawing and inspect the modes. Output() gathers what was drawn,
// LastStatus() parses the newest status line out of it, and the waiting functions poll until a
// condition holds or HangLimit passes. A test starts a run, waits for a playing status line, acts,
// and calls Wait() before it judges the exit code.
extern char** environ;

namespace qor {
namespace {

// The time one wait may take, counted from that wait's own start and not shared by a whole test.
// It bounds failures only, since a wait returns once a poll finds its condition true.
constexpr auto HangLimit = std::chrono::seconds(60);
constexpr char Right[] = "\x1b[C";
constexpr char Left[] = "\x1b[D";

// The settings a restored terminal must have again.
bool SameModes(const termios& a, const termios& b) {
    // Of the control characters only VMIN and VTIME are compared, the two that govern reading
    // without line editing; the others may differ and the modes still count as the same.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// What the last status line drawn says.
struct Status {
    // The other members may be used only when this is true: LastStatus() can have filled
    // fileNumber from a line that it then rejected.
    bool found = false;
    std::string text;
    int fileNumber = 0;
    double seconds = 0;  // position in the song
};

// Goes backwards through the pieces between carriage returns and returns the first that parses as
// a status line, which is the newest one drawn. Other text, or a line so far read only up to
// somewhere before " order ", is passed over in favour of an older line. When nothing parses,
// found stays false.
Status LastStatus(const std::string& output) {
    Status status;
    size_t end = output.size();
    while (end > 0) {
        const size_t start = output.rfind('\r', end - 1);
        const size_t from = start == std::string::npos ? 0 : start + 1;
        std::string line = output.substr(from, end - from);
        // The drawn text ends where the erase-to-end-of-line sequence begins; without this cut the
        // escape bytes would become part of Status::text.
        const size_t erase = line.find("\x1b[K");
        if (erase != std::string::npos) line.erase(erase);
        int minutes = 0;
        int secondsWhole = 0;
        int tenths = 0;
        const size_t time = line.find("  ");
        // The position is found from the " / " that parts it from the length. In "  0:12.3 /
        // 1:17.0" seven characters back is the blank before the six of 0:12.3; the scan skips that
        // blank as a non-digit and reads 0, 12 and 3. The length is not read here, so a line
        // showing "?" for it parses too.
        if (line.find(" order ") != std::string::npos && time != std::string::npos &&
            std::sscanf(line.c_str(), "%d/", &status.fileNumber) == 1 &&
            std::sscanf(line.c_str() + line.find(" / ") - 7, "%*[^0-9]%d:%d.%d", &minutes,
                        &secondsWhole, &tenths) == 3) {
            status.found = true;
            status.text = line;
            // For example 1:05.3 gives 60 + 5 + 0.3 = 65.3 seconds.
            status.seconds = minutes * 60 + secondsWhole + tenths / 10.0;
            return status;
        }
        if (start == std::string::npos) break;
        // The next older piece ends at this carriage return. If that is the very first byte, end
        // becomes 0 and the loop is over.
        end = start;
    }
    return status;
}

// xmplay on a new pseudo-terminal 100 columns wide, standard error into a file.
class TerminalRun {
public:
    // Leaves pid_ at -1 when no pseudo-terminal can be opened or the fork fails, so a test has to
    // check Started() before it uses the run.
    TerminalRun(const std::vector<std::string>& arguments, const std::vector<std::string>& settings)
        : err_(UniqueTempPath("terminal_err.txt")) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = 100;
        int slave = -1;
        if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
        // Taken before the fork, while the program cannot yet have changed anything;
        // ModesRestored() compares with this.
        tcgetattr(master_, &before_);
        std::vector<std::string> args{QOR_XMPLAY_PATH};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env = settings;
        env.emplace_back("TERM=xterm");
        // Inherited SDL_ and TERM entries are dropped, so the audio driver comes from the test's
        // settings alone and the terminal type is the one added above, whatever the machine
        // running the tests has set.
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "SDL_", 4) != 0 && std::strncmp(*entry, "TERM=", 5) != 0) {
                env.emplace_back(*entry);
            }
        }
        pid_ = fork();
        if (pid_ == 0) {
            // A new session has no controlling terminal yet, and only a session leader without one
            // can take the slave as its own with TIOCSCTTY. The order of these two calls therefore
            // matters.
            setsid();
            ioctl(slave, TIOCSCTTY, 0);
            dup2(slave, STDIN_FILENO);
            dup2(slave, STDOUT_FILENO);
            const int err = open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(err, STDERR_FILENO);
            // The master belongs to the test alone; a copy kept in the child would hold the
            // terminal open from the inside.
            close(master_);
            // The pointers refer to the strings in args and env, which must stay unchanged until
            // execve; both arrays end with a null pointer, as execve requires.
            std::vector<char*> argv;
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            std::vector<char*> envp;
            for (std::string& entry : env) envp.push_back(entry.data());
            envp.push_back(nullptr);
            execve(argv[0], argv.data(), envp.data());
            // Reached only if execve failed. _exit leaves without running the exit handlers or
            // flushing the buffers copied from the test process, and Wait() then reports 127.
            _exit(127);
        }
        // With the test's copy closed, the slave side is held by the player alone.
        close(slave);
        // Lets Output() take what is there and return, where a blocking read would stall the
        // polling loops.
        fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    ~TerminalRun() {
        // pid_ is -1 once Wait() has collected the child, so a number that may since belong to
        // another process is not signalled. After a failed test or a hang the player is killed and
        // collected here.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
        std::remove(err_.c_str());
    }

    bool Started() const { return pid_ > 0; }
    // Bytes written to the master side reach the program as typed input. A short write fails the
    // test, since part of an escape sequence would be another key.
    void Type(const std::string& keys) {
        EXPECT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    // Needs a started run and no completed Wait() before it: pid_ must name the child, because
    // kill() gives -1 a meaning of its own.
    void Signal(int signal) { kill(pid_, signal); }

    // Drains what the terminal holds and returns everything drawn since the start, not just the
    // new part. Calling it often also keeps the player from blocking on a full terminal buffer.
    const std::string& Output() {
        char buffer[4096];
        ssize_t count;
        while ((count = read(master_, buffer, sizeof buffer)) > 0) output_.append(buffer, count);
        return output_;
    }
    // Waits until the last status line satisfies ready; false after HangLimit.
    bool WaitForStatus(const std::function<bool(const Status&)>& ready) {
        return WaitFor([&] {
            // Only the newest line is judged, so a state that came and went between two polls is
            // not noticed.
            const Status status = LastStatus(Output());
            return status.found && ready(status);
        });
    }
    // Tests the condition before the time, so it is evaluated at least once and success on the
    // last poll still counts. The condition is called repeatedly and may have effects, as in
    // Wait().
    bool WaitFor(const std::function<bool()>& ready) {
        const auto limit = std::chrono::steady_clock::now() + HangLimit;
        while (!ready()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // Reads again, so it can be newer than the line that satisfied the WaitForStatus() before it;
    // while a song plays, expect a slightly later position.
    Status Last() { return LastStatus(Output()); }

    // How the program ended: its exit code, or 1000 + the signal that ended it; -1 on a hang.
    int Wait() {
        int status = 0;
        // The output is drained between the checks, as a player blocked on writing its last
        // drawing would not reach its exit.
        if (!WaitFor([&] {
                Output();
                return waitpid(pid_, &status, WNOHANG) == pid_;
            })) {
            return -1;
        }
        // Tells the destructor that the child is already collected.
        pid_ = -1;
        // Picks up what was drawn between the last drain and the exit, such as the clearing of the
        // status line.
        Output();
        // Exit codes end at 255, so adding 1000 keeps the two kinds apart: signal 11 gives 1011.
        if (WIFSIGNALED(status)) return 1000 + WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Asks through the master side, which stays open after the program has ended; that is why the
    // tests can call this after Wait().
    bool ModesRestored() {
        termios after{};
        tcgetattr(master_, &after);
        return SameModes(before_, after);
    }
    // True while the terminal is in raw mode: no line editing, no echo.
    bool Raw() {
        termios now{};
        tcgetattr(master_, &now);
        // Both flags have to be off; one of them alone does not count as raw.
        return (now.c_lflag & (ICANON | ECHO)) == 0;
    }
    std::string Err() const { return ReadText(err_); }

private:
    std::string err_;
    int master_ = -1;
    pid_t pid_ = -1;
    termios before_{};
    std::string output_;
};

// The two song files the tests play, written on construction and removed on destruction. Declare
// it before the TerminalRun, so that the player is gone before its files are.
struct Songs {
    std::string first = UniqueTempPath("terminal_first.xm");
    std::string second = UniqueTempPath("terminal_second.xm");
    // A pass of 77 s (32 rows of 31 ticks at 32 BPM): every seek of the tests stays in it,
    // where the status line's position is the song's.
    std::vector<uint8_t> firstBytes = WriteXm(Named(ToneSong(32, 31), "Saw Study"));
    // Works on its own copy and returns it, which lets the initializer of firstBytes set the title
    // in one expression.
    static XmSong Named(XmSong song, const char* name) {
        song.name = name;
        return song;
    }
    Songs() {
        WriteTempFile(first, firstBytes);
        // Gets no title through Named(), so that the status line has to fall back on the file
        // name.
        WriteTempFile(second, WriteXm(ToneSong(140, 5)));
    }
    ~Songs() {
        std::remove(first.c_str());
        std::remove(second.c_str());
    }
};

// One session goes through the keys in turn, and each step starts from the state the one before
// left, so the order of the steps matters.
TEST(XmplayTerminal, KeysPauseMuteSeekSkipAndQuitAsTheStatusLineShows) {
    Songs songs;
    // With --loop the first song does not end by itself; a change of file number can then only
    // come from a key.
    TerminalRun run({"--loop", songs.first, songs.second}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForStatus([](const Status& s) { return s.seconds >= 1.0; }));
    EXPECT_EQ(run.Last().fileNumber, 1);
    EXPECT_EQ(run.Last().text.rfind("1/2 Saw Study  ", 0), 0u) << run.Last().text;

    run.Type(" ");
    ASSERT_TRUE(run.WaitForStatus(
        [](const Status& s) { return s.text.find("[paused]") != std::string::npos; }));
    // The sound fades out over 20 ms after the key, the device's count going on meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double pausedAt = run.Last().seconds;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // An exact comparison is right here: both values are parsed from printed tenths, so equal text
    // gives equal doubles.
    EXPECT_EQ(run.Last().seconds, pausedAt) << "time went on while paused";
    // A seek while paused lands 10 s on and stays paused there.
    run.Type(Right);
    // The position is shown in tenths, so 9.9 leaves one tenth for rounding at either end of the
    // 10 s.
    ASSERT_TRUE(run.WaitForStatus([&](const Status& s) { return s.seconds >= pausedAt + 9.9; }));
    const double pausedThere = run.Last().seconds;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(run.Last().seconds, pausedThere) << "a seek ended the pause";
    EXPECT_NE(run.Last().text.find("[paused]"), std::string::npos);
    run.Type(Left);
    ASSERT_TRUE(run.WaitForStatus([&](const Status& s) { return s.seconds < pausedThere - 9.9; }));
    run.Type("p");
    // Both must hold: the mark could vanish without the sound going on, and a position past
    // pausedAt shows that time runs again.
    ASSERT_TRUE(run.WaitForStatus([&](const Status& s) {
        return s.text.find("[paused]") == std::string::npos && s.seconds > pausedAt;
    }));

    run.Type("m");
    ASSERT_TRUE(run.WaitForStatus(
        [](const Status& s) { return s.text.find("[muted]") != std::string::npos; }));
    const double mutedAt = run.Last().seconds;
    // This tells mute from pause: the mark is shown while the position keeps rising.
    ASSERT_TRUE(run.WaitForStatus([&](const Status& s) { return s.seconds > mutedAt + 0.3; }))
        << "time stood still while muted";
    run.Type("m");
    ASSERT_TRUE(run.WaitForStatus(
        [](const Status& s) { return s.text.find("[muted]") == std::string::npos; }));

    // The song plays during these seeks, so the bounds leave room for the time between key and
    // drawing. From 5.0 the first must show at least 15.0 and less than 16.0; going back from 15.2
    // must show less than 6.2.
    const double beforeSeek = run.Last().seconds;
    run.Type(Right);
    ASSERT_TRUE(run.WaitForStatus([&](const Status& s) { return s.seconds >= beforeSeek + 10; }));
    EXPECT_LT(run.Last().seconds, beforeSeek + 11);
    const double afterSeek = run.Last().seconds;
    run.Type(Left);
    ASSERT_TRUE(run.WaitForStatus([&](const Status& s) { return s.seconds < afterSeek - 9; }));

    run.Type("h");
    ASSERT_TRUE(run.WaitFor([&] { return run.Output().find("keys: ") != std::string::npos; }));
    // Asked again, the help line is not repeated below itself.
    run.Type("h");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.Type("n");
    ASSERT_TRUE(run.WaitForStatus([](const Status& s) { return s.fileNumber == 2; }));
    // A song without a title shows its file's name.
    EXPECT_EQ(run.Last().text.rfind("2/2 qor_output_", 0), 0u) << run.Last().text;
    run.Type("b");
    ASSERT_TRUE(run.WaitForStatus([](const Status& s) { return s.fileNumber == 1; }));

    run.Type("q");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_TRUE(run.ModesRestored());
    const std::string output = run.Output();
    // The status line is redrawn in place and cleared at the end: the only line ended is the
    // key help's.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    // The sequence is four bytes long: carriage return, escape, [ and K.
    EXPECT_EQ(output.substr(output.size() - 4), "\r\x1b[K");
    // Looks for the player's own prefix and does not ask for an empty file, as the audio library
    // may write there too.
    EXPECT_EQ(run.Err().find("xmplay:"), std::string::npos) << run.Err();
}

// The file that cannot be loaded keeps its place in the list, so the song after it is number 3,
// and ">" marks the one playing.
TEST(XmplayTerminal, TheSongsTextTheListAndOrdersCountedFromOne) {
    Songs songs;
    const std::string missing = UniqueTempPath("terminal_missing.xm");
    TerminalRun run({"--loop", songs.first, missing, songs.second}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForStatus([](const Status& s) { return s.seconds > 0.2; }));
    EXPECT_NE(run.Last().text.find("  order 1/2 row "), std::string::npos) << run.Last().text;
    run.Type("i");
    ASSERT_TRUE(run.WaitFor(
        [&] { return run.Output().find("title: Saw Study\r\n") != std::string::npos; }));
    run.Type("l");
    // Searching for the three rows as one string also proves that they follow each other directly
    // and in order.
    ASSERT_TRUE(run.WaitFor([&] {
        return run.Output().find("> 1 " + songs.first + "\r\n  2 " + missing + "\r\n  3 " +
                                 songs.second + "\r\n") != std::string::npos;
    })) << run.Output();
    run.Type("q");
    EXPECT_EQ(run.Wait(), 0);
    EXPECT_TRUE(run.ModesRestored());
}

// Under --loop the position counts within the pass that plays, beside the pass's number.
TEST(XmplayTerminal, ThePositionStaysWithinThePass) {
    Songs songs;
    // The short song reaches a second pass soon; the first one's pass of 77 s would outlast
    // HangLimit.
    TerminalRun run({"--loop", songs.second}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(run.Started());
    ASSERT_TRUE(run.WaitForStatus(
        [](const Status& s) { return s.text.find("  pass 2  ") != std::string::npos; }));
    ASSERT_TRUE(run.WaitForStatus([](const Status& s) { return s.seconds > 0.5; }));
    const Status status = run.Last();
    const size_t slash = status.text.find(" / ");
    int minutes = 0;
    int seconds = 0;
    int tenths = 0;
    // The three characters of " / " are skipped, and what follows is the length of the pass in the
    // same form as the position.
    ASSERT_EQ(std::sscanf(status.text.c_str() + slash + 3, "%d:%d.%d", &minutes, &seconds, &tenths),
              3);
    EXPECT_LE(status.seconds, minutes * 60 + seconds + tenths / 10.0) << status.text;
    run.Type("q");
    EXPECT_EQ(run.Wait(), 0);
}

TEST(XmplayTerminal, ModesComeBackOnEveryWayOut) {
    Songs songs;
    struct Way {
        const char* what;
        std::string keys;  // typed, or
        int signal;        // sent
        int ending;        // exit code, or 1000 + signal
    };
    // With two files, the first n of "nn" goes to the second file and the other n past the end,
    // which is a normal exit. The crash must still end the program by its signal, with the modes
    // restored before that.
    const Way ways[] = {
        {"q", "q", 0, 0},
        {"Ctrl-C as a key", "\x03", 0, 0},
        {"next after the last file", "nn", 0, 0},
        {"SIGTERM", "", SIGTERM, 0},
        {"SIGHUP", "", SIGHUP, 0},
        {"SIGINT", "", SIGINT, 0},
        {"a crash", "", SIGSEGV, 1000 + SIGSEGV},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        TerminalRun run({"--loop", songs.first, songs.second}, {"SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(run.Started());
        // Acts only once a song is playing, so that a way out is tried on a running player and not
        // on one still starting.
        ASSERT_TRUE(run.WaitForStatus([](const Status& s) { return s.seconds > 0.2; }));
        if (way.signal != 0) {
            run.Signal(way.signal);
        } else {
            run.Type(way.keys);
        }
        EXPECT_EQ(run.Wait(), way.ending);
        EXPECT_TRUE(run.ModesRestored());
    }
}

TEST(XmplayTerminal, AStopGivesTheTerminalItsModesAndTheContinuationTakesThemAgain) {
    Songs songs;
    struct Way {
        const char* what;
        std::string keys;  // typed to stop, or
        int signal;        // sent
    };
    const Way ways[] = {{"Ctrl-Z as a key", "\x1a", 0}, {"SIGTSTP", "", SIGTSTP}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        TerminalRun run({"--loop", songs.first}, {"SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForStatus([](const Status& s) { return s.seconds > 0.2; }));
        // Without this check the wait for restored modes could succeed on a terminal that had
        // never left them.
        ASSERT_TRUE(run.Raw());
        if (way.signal != 0) {
            run.Signal(way.signal);
        } else {
            run.Type(way.keys);
        }
        // The terminal here is no shell's: the stop itself does not happen (the process
        // group has no parent in the session), but the modes change all the same.
        ASSERT_TRUE(run.WaitFor([&] { return run.ModesRestored(); }));
        run.Signal(SIGCONT);
        ASSERT_TRUE(run.WaitFor([&] { return run.Raw(); }));
        // The key is typed without Enter, so it arrives at once only because line editing is off
        // again.
        run.Type("q");
        EXPECT_EQ(run.Wait(), 0);
        EXPECT_TRUE(run.ModesRestored());
    }
}

TEST(XmplayTerminal, KeysAndTheStatusLineGoOnWhileALongPassIsMeasured) {
    const std::string song = UniqueTempPath("terminal_loops.xm");
    WriteTempFile(song, WriteXm(NestedLoopsSong()));
    // No --loop here: the length of the pass is what the status line has to show, and it is not
    // known yet.
    TerminalRun run({song}, {"SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(run.Started());
    // The song plays and its time runs while its length, still being measured (for a
    // second), is shown as unknown; q ends it all the same.
    ASSERT_TRUE(run.WaitForStatus([](const Status& s) { return s.seconds >= 0.1; }));
    EXPECT_NE(run.Last().text.find(" / ?  "), std::string::npos) << run.Last().text;
    const auto typed = std::chrono::steady_clock::now();
    run.Type("q");
    EXPECT_EQ(run.Wait(), 0);
    // The time includes the exit itself, so the player may not finish the measuring before it
    // obeys the key.
    EXPECT_LT(std::chrono::steady_clock::now() - typed, std::chrono::seconds(1));
    EXPECT_TRUE(run.ModesRestored());
    std::remove(song.c_str());
}

// Compares the disk driver's capture with an offline render in three stages: the start up to the
// seek, the fade at the seek, and the place in the render where the sound goes on.
TEST(XmplayTerminal, ASeekLandsOnTheRendersSamplesFromTheBlockSought) {
    Songs songs;
    const std::string capture = UniqueTempPath("terminal_seek.raw");
    std::vector<int16_t> samples = RenderOffline(songs.firstBytes, 1500).samples;
    std::vector<uint8_t> renderBytes(samples.size() * 2);
    std::memcpy(renderBytes.data(), samples.data(), renderBytes.size());
    // Render and capture go through the same conversion, so that they can be compared a whole
    // frame at a time.
    const std::vector<uint32_t> render = CaptureFrames(renderBytes);
    {
        TerminalRun run({"--loop", songs.first},
                        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + capture});
        ASSERT_TRUE(run.Started());
        ASSERT_TRUE(run.WaitForStatus([](const Status& s) { return s.seconds >= 1.0; }));
        run.Type(Right);
        // The seek from just over 1 s lands just over 11 s; playing on to 14 s records more than
        // the two seconds compared below.
        ASSERT_TRUE(run.WaitForStatus([](const Status& s) { return s.seconds >= 14.0; }));
        run.Type("q");
        EXPECT_EQ(run.Wait(), 0);
    }
    const std::vector<uint32_t> captured = CaptureFrames(ReadBytes(capture));
    std::remove(capture.c_str());

    // Up to the seek the capture is the render from its start.
    size_t firstSound = 0;
    while (render[firstSound] == 0) ++firstSound;
    size_t lead = 0;
    while (lead < captured.size() && captured[lead] == 0) ++lead;
    ASSERT_GE(lead, firstSound);
    // The render may begin with silence of its own, which is not the driver's. If it first sounds
    // at frame 10 and the capture at 4106, lead is 4096 and captured[lead] stands for render[0].
    lead -= firstSound;
    size_t heard = 0;
    while (lead + heard < captured.size() && captured[lead + heard] == render[heard]) ++heard;
    ASSERT_GT(heard, 44100u) << "the start was not heard";
    // The seek stops the device, which fades the sound out (its first frames may still be
    // the render's); after that, and the silence of the restart, comes the render from a
    // block 10 s on.
    constexpr uint32_t Fade = LoopingReader::FadeFrames;
    // The fade begins at heard or before it, as checked below, so this frame is no earlier than
    // the fade's last one; the zeros that follow are then skipped.
    size_t resumed = lead + heard + Fade - 1;
    while (resumed < captured.size() && captured[resumed] == 0) ++resumed;
    // The span starts at lead, so the frame returned counts from the start of the render, like
    // heard. The std::min keeps it within a capture that ended early.
    const std::optional<size_t> stop = FinalStopFade(
        std::span(captured).subspan(lead, std::min(resumed, captured.size()) - lead), render, Fade);
    ASSERT_TRUE(stop.has_value()) << "the seek did not fade the sound out";
    ASSERT_LE(*stop, heard);
    // Two seconds of frames, long enough to tell one place in the song from another.
    constexpr size_t Compared = 2 * 44100;
    ASSERT_GE(captured.size(), resumed + Compared);
    // Collects the matching places without stopping at the first, since a stretch that occurs
    // twice would not show where the seek landed.
    std::vector<size_t> landings;
    // The search starts at the block holding the stop, as a seek to the right cannot land earlier.
    for (size_t block = *stop / BlockFrames; block < render.size() / BlockFrames; ++block) {
        size_t from = block * BlockFrames;
        while (from < render.size() && render[from] == 0) ++from;
        // Later blocks start further on, so none of them can have enough frames left either.
        if (from + Compared > render.size()) break;
        if (std::equal(render.begin() + from, render.begin() + from + Compared,
                       captured.begin() + resumed)) {
            // Records the start of the block, not the first sounding frame in it, because the
            // seek's distance is measured to the block.
            landings.push_back(block * BlockFrames);
        }
    }
    ASSERT_EQ(landings.size(), 1u) << "found " << landings.size() << " places";
    // Frames become seconds: a stop at 50000 and a landing at 490000 would give 440000 / 44100 =
    // 9.977. The bounds let the seek fall 0.2 s short but only 0.001 s long.
    const double seekSeconds = (static_cast<double>(landings[0]) - *stop) / 44100;
    EXPECT_GE(seekSeconds, 10.0 - 0.2);
    EXPECT_LE(seekSeconds, 10.0 + 0.001);
}

}  // namespace
}  // namespace qor
