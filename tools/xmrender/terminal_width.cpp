/*
 * Asks the terminal for its width on demand, while a signal handler only sets a flag that the
 * caller polls.
 */
#include "tools/xmrender/terminal_width.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

namespace qor {

namespace {

constexpr int UnknownWidth = 80;

// Set by SIGWINCH, taken by TakeTerminalResize.
volatile std::sig_atomic_t resized = 0;

void NoteResize(int) {
    resized = 1;
}

}  // namespace

int StandardErrorColumns() {
    winsize size{};
    // Fails when standard error is redirected to a file, for instance.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return UnknownWidth;
}

void WatchTerminalResizes() {
    struct sigaction action {};
    action.sa_handler = NoteResize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &action, nullptr);
}

bool TakeTerminalResize() {
    if (resized == 0) return false;
    // Several signals between two calls count as one change.
    resized = 0;
    return true;
}

}  // namespace qor
