// xmplay FILE: plays an XM module on the default sound device until q, Ctrl-C or a stop
// signal. On a terminal it shows the time, order position and row being heard.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "player/module/module.h"
#include "player/play_status.h"
#include "player/player.h"
#include "tools/common/load_module.h"
#include "tools/xmplay/raw_terminal.h"
#include "tools/xmplay/status_line.h"
#include "tools/xmplay/stop_signals.h"

namespace {

constexpr int StatusIntervalMs = 200;
constexpr int QuietIntervalMs = 1000;

int Fail(const char* path, const std::string& reason) {
    std::fprintf(stderr, "xmplay: %s: %s\n", path, reason.c_str());
    return 1;
}

// Loads the file once on its own, so that a refusal can be reported with its reason; the
// player itself only says yes or no. The order count is kept for the status line.
bool CheckModule(const char* path, int& songLength, std::string& error) {
    qor::ModulePtr module = qor::LoadModuleFrom(qor::ModuleOrigin{.path = path}, error);
    if (module == nullptr) return false;
    songLength = module->songLength;
    return true;
}

// Reads the keys waiting on the terminal: true for q, Q or Ctrl-C, and when the terminal
// has gone.
bool StopKeyPressed() {
    char keys[32];
    const ssize_t count = read(STDIN_FILENO, keys, sizeof keys);
    if (count <= 0) return true;
    for (ssize_t i = 0; i < count; ++i) {
        if (keys[i] == 'q' || keys[i] == 'Q' || keys[i] == 0x03) return true;
    }
    return false;
}

// Why a start of a module that loaded failed. A start whose device opened but whose
// streaming thread could not be created leaves the pre-filled ring playing; it is stopped
// here.
std::string StartFailure() {
    qor::PlayedBytes played;
    qor::HeardStatus status;
    if (!qor::QueryHeardStatus(played, status)) {
        return "cannot play: no audio device for 44,100 Hz 16-bit stereo output";
    }
    qor::PlayModule(0, 0, 0);
    return "cannot play: the streaming thread could not be started";
}

void PlayOnTerminal(qor::StopSignals& signals, int songLength) {
    const bool showStatus = isatty(STDOUT_FILENO);
    qor::PlayedBytes played;
    {
        qor::RawTerminal raw;
        for (;;) {
            const qor::WaitResult result = signals.Wait(STDIN_FILENO, StatusIntervalMs);
            if (result == qor::WaitResult::Stop) break;
            if (result == qor::WaitResult::Input && StopKeyPressed()) break;
            qor::HeardStatus status;
            if (showStatus && qor::QueryHeardStatus(played, status)) {
                std::fputs(qor::FormatStatus(status, songLength).c_str(), stdout);
                std::fflush(stdout);
            }
        }
    }
    if (showStatus) std::fputc('\n', stdout);
}

void PlayUntilSignal(qor::StopSignals& signals) {
    while (signals.Wait(-1, QuietIntervalMs) != qor::WaitResult::Stop) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: xmplay FILE\n", stderr);
        return 2;
    }
    const char* path = argv[1];
    int songLength = 0;
    std::string error;
    if (!CheckModule(path, songLength, error)) return Fail(path, error);

    qor::StopSignals signals;
    if (qor::PlayModule(reinterpret_cast<uintptr_t>(path), 0, qor::SourceFile) == 0) {
        return Fail(path, StartFailure());
    }
    if (qor::InteractiveTerminal()) {
        PlayOnTerminal(signals, songLength);
    } else {
        PlayUntilSignal(signals);
    }
    qor::PlayModule(0, 0, 0);
    return 0;
}
