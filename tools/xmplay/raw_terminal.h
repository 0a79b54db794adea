// The terminal on standard input in raw mode (keys arrive one by one, unechoed, Ctrl-C as a
// key) for as long as the object lives; the previous settings come back on destruction, and
// also when the program is killed by a fault (a crash signal), before it ends.
#pragma once

#include <termios.h>

namespace qor {

// True when standard input is a terminal this process may read from: not redirected and
// not in the background.
bool InteractiveTerminal();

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
