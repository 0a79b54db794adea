// Windows: the console's key events as the bytes a terminal sends for the same keys, which
// is what xmplay's key decoder reads (the arrows as ESC [ A to D).
#pragma once

#include <windows.h>

#include <string>

namespace qor {

// Appends the bytes of one input event; false, appending nothing, for an event that is no
// key press xmplay can take (a key release, a mouse or focus event, Shift alone).
bool AppendKeyBytes(const INPUT_RECORD& event, std::string& bytes);

// True when a key xmplay can take waits on the console; the events before it that it
// cannot take are removed.
bool KeyWaiting(HANDLE input);

}  // namespace qor
