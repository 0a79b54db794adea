// Text on the Windows clipboard.
#pragma once

#include <string>

struct HWND__;

namespace qor {

// Puts UTF-8 text on the clipboard as Unicode text, owned by window; false when that fails.
bool SetWindowsClipboardText(HWND__* window, const std::string& text);

}  // namespace qor
