// Stops on Windows come from the console: Ctrl+C and Ctrl+Break count as SIGINT, closing the
// console, logging off and shutting down as SIGHUP. The handler runs on a thread of its own.
#include <windows.h>

#include <atomic>

#include "tools/xmrender/stop_request.h"

namespace qor {

namespace {

// Time the system grants a closing console's handler; the render ends well within it.
constexpr DWORD CloseGrace = 4000;

std::atomic<int> stopSignal{0};

BOOL WINAPI NoteConsoleEvent(DWORD event) {
    const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    stopSignal.store(interrupt ? SIGINT : SIGHUP);
    // Returning ends the process at once for the closing events: wait for the render to
    // remove what it was writing and exit.
    if (!interrupt) Sleep(CloseGrace);
    return TRUE;
}

}  // namespace

void CatchStopSignals() {
    SetConsoleCtrlHandler(NoteConsoleEvent, TRUE);
}

bool StopRequested() {
    return stopSignal.load() != 0;
}

int StopSignal() {
    return stopSignal.load();
}

}  // namespace qor
