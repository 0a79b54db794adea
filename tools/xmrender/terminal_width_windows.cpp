// The console's width on Windows, which signals no change of it: it is read again each time.
#include <windows.h>

#include "tools/xmrender/terminal_width.h"

namespace qor {

int StandardErrorColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info) != 0) {
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns > 0) return columns;
    }
    return 80;
}

void WatchTerminalResizes() {}

bool TakeTerminalResize() {
    return true;
}

}  // namespace qor
