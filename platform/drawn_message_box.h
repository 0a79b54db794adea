// A message box that the program draws in a window of its own, for desktops where the
// library's box cannot be shown (it needs the X core fonts or a helper program).
#pragma once

#include <string_view>

#include "platform/header_font.h"
#include "platform/window_host.h"

namespace qor {

// Shows lines (see MessageBoxLines) in a window titled caption, centred over owner when there
// is one (else on the screen),
// until Enter, Esc, Space, a click on OK or the window's close button closes it. It is modal:
// keys and clicks meant for other windows are dropped, a request to close one of them or to
// quit is delivered again once the box has closed, and owner is painted again then. False,
// showing nothing, when the font is empty or no window can be opened.
bool ShowDrawnMessageBox(WindowHost* owner, const HeaderFont& font, std::string_view lines,
                         const char* caption);

}  // namespace qor
