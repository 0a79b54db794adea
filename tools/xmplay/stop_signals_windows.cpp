// Stops on Windows come from the console: Ctrl+C and Ctrl+Break (when the console is not in
// raw mode, where they arrive as keys), closing the console, logging off and shutting down.
// The console's handler runs on a thread of its own and sets an event the wait looks at.
#include <windows.h>

#include "tools/xmplay/console_keys.h"
#include "tools/xmplay/stop_signals.h"

namespace qor {
namespace {

// Time the system grants a closing console's handler; the player stops well within it.
constexpr DWORD CloseGrace = 4000;

HANDLE stopEvent = nullptr;

BOOL WINAPI NoteStop(DWORD event) {
    SetEvent(stopEvent);
    // Returning ends the process at once for the closing events: let the player stop first.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(CloseGrace);
    return TRUE;
}

}  // namespace

StopSignals::StopSignals() {
    stopEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(NoteStop, TRUE);
}

StopSignals::~StopSignals() {
    SetConsoleCtrlHandler(NoteStop, FALSE);
    CloseHandle(stopEvent);
    stopEvent = nullptr;
}

WaitResult StopSignals::Wait(bool keys, int timeoutMs) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs);
    for (;;) {
        if (WaitForSingleObject(stopEvent, 0) == WAIT_OBJECT_0) return WaitResult::Stop;
        if (keys && KeyWaiting(input)) return WaitResult::Input;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return WaitResult::Timeout;
        const HANDLE handles[] = {stopEvent, input};
        WaitForMultipleObjects(keys ? 2 : 1, handles, FALSE, static_cast<DWORD>(deadline - now));
    }
}

}  // namespace qor
