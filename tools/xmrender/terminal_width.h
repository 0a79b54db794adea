// The width of the terminal that standard error shows on, and word of its changes.
#pragma once

namespace qor {

// The terminal's columns; 80 when it does not say.
int StandardErrorColumns();

// Starts noting changes of the terminal's size (SIGWINCH).
void WatchTerminalResizes();

// True once after each change since the last call (always where changes are not signalled),
// so that the width is read again.
bool TakeTerminalResize();

}  // namespace qor
