// Translation of the window system's key codes into the viewer's.
#pragma once

#include <cstdint>

namespace qor {

// The code of a pressed key (an SDL key code, which follows the keyboard layout), or
// VirtualKeyNone for keys the program has no code for.
uint32_t VirtualKeyFromKeycode(int32_t keycode);

}  // namespace qor
