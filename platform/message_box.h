// A message box with one OK button, modal to its owner window when there is one.
#pragma once

#include <string>
#include <string_view>

#include "platform/header_font.h"
#include "platform/window_host.h"

namespace qor {

enum class MessageBoxIcon { Information, Error };

// The text as the box shows it: CR LF, LF CR, a lone CR and a lone LF each become one line
// break, so that no carriage return is drawn as a character.
std::string MessageBoxLines(std::string_view text);

// owner may be null. The library's box where it can be shown, else one drawn by the program
// in font (see ShowDrawnMessageBox). Returns when the box has been closed, or at once when
// none can be shown; the text then goes to the standard error stream.
void ShowMessageBox(WindowHost* owner, const HeaderFont& font, MessageBoxIcon icon,
                    const char* text, const char* caption);

}  // namespace qor
