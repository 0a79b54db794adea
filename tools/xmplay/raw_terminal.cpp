#include "tools/xmplay/raw_terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace qor {
namespace {

constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int DefaultWidth = 80;

// The settings to restore, for the fault handler, which can reach nothing else. Set before
// the handler is installed and only read afterwards.
termios savedSettings{};

// Restores the terminal, then lets the fault end the program as it would have.
void RestoreOnFault(int signal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void HandleFaults(void (*handler)(int)) {
    for (int signal : FaultSignals) std::signal(signal, handler);
}

}  // namespace

bool InteractiveTerminal() {
    return isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

bool OutputIsTerminal() {
    return isatty(STDOUT_FILENO);
}

int TerminalWidth() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return DefaultWidth;
}

long ReadTerminal(char* bytes, size_t size) {
    return read(STDIN_FILENO, bytes, size);
}

RawTerminal::RawTerminal() {
    if (tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
    termios raw = savedSettings;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    HandleFaults(RestoreOnFault);
    active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    if (!active_) HandleFaults(SIG_DFL);
}

RawTerminal::~RawTerminal() {
    if (!active_) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    HandleFaults(SIG_DFL);
}

}  // namespace qor
