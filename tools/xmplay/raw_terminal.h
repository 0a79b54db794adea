// The terminal on standard input in raw mode (keys arrive one by one, unechoed, Ctrl-C as a
// key) for as long as the object lives; the previous settings come back on destruction, and
// also when the program is killed by a fault (a crash signal), before it ends. On Windows
// the console in the same modes, its keys read as the bytes a terminal sends for them.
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
