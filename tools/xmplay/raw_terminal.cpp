#include "tools/xmplay/raw_terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace qor {
namespace {

constexpr int FaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int DefaultWidth = 80;

// The settings to restore and the raw ones, for the signal handlers, which can reach
// nothing else. Set before the handlers are installed and only read afterwards.
termios savedSettings{};
termios rawSettings{};

bool InForeground() {
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

void StopForJobControl(int signal);

void CatchStop() {
    struct sigaction action {};
    action.sa_handler = StopForJobControl;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &action, nullptr);
}

// SIGTSTP (Ctrl-Z, or a kill): the terminal gets its own settings back, then the stop
// happens as it would have: the signal raised again is delivered, with the default action,
// once the handler returns.
void StopForJobControl(int signal) {
    const int saved = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    errno = saved;
}

// SIGCONT: back from a stop (fg or bg). The raw mode comes back when the program is in the
// foreground again (in the background a change of the terminal would stop it once more; the
// next fg sends SIGCONT again), and the next SIGTSTP is caught again.
void ResumeAfterStop(int) {
    const int saved = errno;
    CatchStop();
    if (InForeground()) tcsetattr(STDIN_FILENO, TCSANOW, &rawSettings);
    errno = saved;
}

void CatchJobControl(bool catching) {
    if (!catching) {
        std::signal(SIGTSTP, SIG_DFL);
        std::signal(SIGCONT, SIG_DFL);
        return;
    }
    CatchStop();
    struct sigaction action {};
    action.sa_handler = ResumeAfterStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGCONT, &action, nullptr);
}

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
    return isatty(STDIN_FILENO) && InForeground();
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

void SuspendAsJobControlDoes() {
    std::raise(SIGTSTP);
}

RawTerminal::RawTerminal() {
    if (tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
    termios raw = savedSettings;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    rawSettings = raw;
    HandleFaults(RestoreOnFault);
    CatchJobControl(true);
    active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    if (!active_) {
        HandleFaults(SIG_DFL);
        CatchJobControl(false);
    }
}

RawTerminal::~RawTerminal() {
    if (!active_) return;
    CatchJobControl(false);
    tcsetattr(STDIN_FILENO, TCSANOW, &savedSettings);
    HandleFaults(SIG_DFL);
}

}  // namespace qor
