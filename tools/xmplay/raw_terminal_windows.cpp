// The console on Windows: raw input (no line editing, no echo, Ctrl+C as a key) and output
// that takes the terminal's escape sequences, as long as the object lives.
#include <windows.h>

#include <string>

#include "tools/xmplay/console_keys.h"
#include "tools/xmplay/raw_terminal.h"

namespace qor {
namespace {

constexpr int DefaultWidth = 80;

// The modes to restore, also for a crash, which can reach nothing else. Set before the
// crash filter is installed and only read afterwards.
DWORD savedInputMode = 0;
DWORD savedOutputMode = 0;
bool outputModeSaved = false;

HANDLE Input() {
    return GetStdHandle(STD_INPUT_HANDLE);
}

HANDLE Output() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

void RestoreModes() {
    SetConsoleMode(Input(), savedInputMode);
    if (outputModeSaved) SetConsoleMode(Output(), savedOutputMode);
}

LONG WINAPI RestoreOnCrash(EXCEPTION_POINTERS*) {
    RestoreModes();
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool InteractiveTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(Input(), &mode) != 0;
}

bool OutputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(Output(), &mode) != 0;
}

int TerminalWidth() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(Output(), &info)) return DefaultWidth;
    const int width = info.srWindow.Right - info.srWindow.Left + 1;
    return width > 0 ? width : DefaultWidth;
}

// Takes the events waiting, at least one, and keeps the bytes of the keys among them; a key
// that does not fit stays for the next read.
long ReadTerminal(char* bytes, size_t size) {
    const HANDLE input = Input();
    size_t used = 0;
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input, &waiting)) return -1;
        if (waiting == 0 && used > 0) return static_cast<long>(used);
        INPUT_RECORD event{};
        DWORD count = 0;
        if (!PeekConsoleInputW(input, &event, 1, &count)) return -1;
        std::string key;
        if (count == 1 && AppendKeyBytes(event, key) && used + key.size() > size) {
            return static_cast<long>(used);
        }
        if (!ReadConsoleInputW(input, &event, 1, &count) || count == 0) return -1;
        key.clear();
        if (!AppendKeyBytes(event, key)) continue;
        key.copy(bytes + used, key.size());
        used += key.size();
    }
}

void SuspendAsJobControlDoes() {}

RawTerminal::RawTerminal() {
    if (!GetConsoleMode(Input(), &savedInputMode)) return;
    outputModeSaved = GetConsoleMode(Output(), &savedOutputMode) != 0;
    SetUnhandledExceptionFilter(RestoreOnCrash);
    active_ = SetConsoleMode(Input(), ENABLE_EXTENDED_FLAGS) != 0;
    if (outputModeSaved) {
        SetConsoleMode(Output(), savedOutputMode | ENABLE_PROCESSED_OUTPUT |
                                     ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
    if (!active_) SetUnhandledExceptionFilter(nullptr);
}

RawTerminal::~RawTerminal() {
    if (!active_) return;
    RestoreModes();
    SetUnhandledExceptionFilter(nullptr);
}

}  // namespace qor
