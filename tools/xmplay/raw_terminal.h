// The terminal on standard input in raw mode (keys arrive one by one, unechoed, Ctrl-C and
// Ctrl-Z as keys) for as long as the object lives; the previous settings come back on
// destruction, when the program is killed by a fault (a crash signal), before it ends, and
// while it is stopped by SIGTSTP: raw mode returns with SIGCONT once it is in the
// foreground. On Windows the console in the same modes, its keys read as the bytes a
// terminal sends for them.
#pragma once

#include <cstddef>

namespace qor {

// True when standard input is a terminal this process may read from: not redirected and
// not in the background.
bool InteractiveTerminal();

// True when standard output is a terminal.
bool OutputIsTerminal();

// The terminal's width in columns, 80 when it tells none.
int TerminalWidth();

// Reads the keys waiting (at least one byte, waiting for it) as a terminal sends them: the
// count read, 0 or less when the terminal has gone.
long ReadTerminal(char* bytes, size_t size);

// Ctrl-Z read as a key: the program stops as the shell's job control stops it (SIGTSTP, with
// the terminal's modes given back meanwhile); nothing on Windows, which has no such stop.
void SuspendAsJobControlDoes();

class RawTerminal {
public:
    RawTerminal();
    ~RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

private:
    bool active_ = false;
};

}  // namespace qor
