// xmplay [options] FILE...: plays XM modules on the default sound device, one after the
// other. On a terminal it shows what is heard on one status line and takes keys.
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "options/program_output.h"
#include "tools/xmplay/arguments.h"
#include "tools/xmplay/keys.h"
#include "tools/xmplay/list_player.h"
#include "tools/xmplay/playlist.h"
#include "tools/xmplay/raw_terminal.h"
#include "tools/xmplay/status_line.h"
#include "tools/xmplay/stop_signals.h"

namespace {

constexpr int UpdateIntervalMs = 100;

// Where the program's lines go: messages to standard error, the status line to standard
// output when that is a terminal. A message first clears the status line, which is drawn
// again at the next update.
class Screen {
public:
    explicit Screen(bool showStatus) : showStatus_(showStatus) {}
    ~Screen() { Clear(); }

    void Report(const std::string& line) {
        Clear();
        std::fprintf(stderr, "%s\n", line.c_str());
        helpLast_ = false;
    }
    void Tell(const std::vector<std::string>& lines) {
        Clear();
        for (const std::string& line : lines) std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
        helpLast_ = false;
    }
    // The key help, once: while it is the last line shown, asking again shows nothing new.
    void TellHelp() {
        if (helpLast_) return;
        Tell({qor::KeyHelpLine(qor::TerminalWidth())});
        helpLast_ = true;
    }
    void Draw(qor::ListPlayer& list) {
        qor::StatusView view;
        if (!showStatus_ || !list.Status(view)) return;
        std::fputs(qor::StatusLine(qor::StatusText(view, qor::TerminalWidth())).c_str(), stdout);
        std::fflush(stdout);
        drawn_ = true;
    }
    void Clear() {
        if (!drawn_) return;
        std::fputs(qor::ClearStatusLine(), stdout);
        std::fflush(stdout);
        drawn_ = false;
    }

private:
    const bool showStatus_;
    bool drawn_ = false;
    bool helpLast_ = false;  // the key help is the last line shown
};

// Reads the keys waiting on standard input and acts on them; false when the terminal has
// gone.
bool ReadKeys(qor::KeyDecoder& decoder, qor::ListPlayer& list, Screen& screen) {
    char bytes[64];
    const long count = qor::ReadTerminal(bytes, sizeof bytes);
    if (count <= 0) return false;
    std::vector<qor::KeyCommand> commands;
    decoder.Decode(bytes, static_cast<size_t>(count), commands);
    for (qor::KeyCommand command : commands) {
        switch (command) {
            case qor::KeyCommand::Help:
                screen.TellHelp();
                break;
            case qor::KeyCommand::Text:
                screen.Tell(list.SongText());
                break;
            case qor::KeyCommand::List:
                screen.Tell(list.ListLines());
                break;
            case qor::KeyCommand::Suspend:
                // Stopped here, as the shell's Ctrl-Z does (raw mode passes it as a key);
                // the terminal's settings go and come back with the stop (RawTerminal).
                screen.Clear();
                qor::SuspendAsJobControlDoes();
                break;
            default:
                list.Obey(command);
                break;
        }
    }
    return true;
}

int Play(const qor::XmplayArguments& arguments) {
    qor::StopSignals signals;
    const bool keys = qor::InteractiveTerminal();
    Screen screen(keys && qor::OutputIsTerminal());
    const auto report = [&](const std::string& line) { screen.Report(line); };
    bool listFailed = false;
    std::vector<std::string> files = qor::ExpandPlaylists(arguments.files, report, listFailed);
    if (files.empty()) {
        screen.Report("xmplay: no file to play");
        return 1;
    }
    if (arguments.shuffle) {
        std::mt19937 random(std::random_device{}());
        qor::ShuffleFiles(files, random);
    }
    const auto startFrame = static_cast<uint64_t>(std::llround(arguments.startSeconds * 44100));
    qor::ListPlayer list(
        files, {arguments.passes, arguments.repeat, arguments.mutedChannels, startFrame}, report);
    if (!list.Start()) return 1;
    std::optional<qor::RawTerminal> raw;
    if (keys) raw.emplace();
    qor::KeyDecoder decoder;
    while (!list.Finished()) {
        screen.Draw(list);
        const qor::WaitResult result = signals.Wait(keys, UpdateIntervalMs);
        if (result == qor::WaitResult::Stop) break;
        if (result == qor::WaitResult::Input && !ReadKeys(decoder, list, screen)) break;
        list.Update();
    }
    screen.Clear();
    return listFailed ? 1 : list.ExitCode();
}

}  // namespace

int main(int argc, char** argv) {
    qor::ReportClosedPipes();
    const qor::XmplayArguments arguments = qor::ReadXmplayArguments(argc, argv);
    switch (arguments.command) {
        case qor::XmplayCommand::Help:
            return qor::WriteStandardOutput("xmplay", qor::XmplayHelp());
        case qor::XmplayCommand::Version:
            return qor::WriteStandardOutput("xmplay", qor::XmplayVersion());
        case qor::XmplayCommand::Error:
            return qor::ReportUsageFault("xmplay", arguments.error, qor::XmplayUsage());
        case qor::XmplayCommand::Play:
            break;
    }
    return Play(arguments);
}
