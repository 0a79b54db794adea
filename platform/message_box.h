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

// owner may be null. Over an owner, the box the program draws in font, centred on it (see
// ShowDrawnMessageBox); without one, or without a font, the library's box where it can be
// shown, else the drawn one. Returns when the box has been closed, or at once when
// none can be shown; the text then goes to the standard error stream.
void ShowMessageBox(WindowHost* owner, const HeaderFont& font, MessageBoxIcon icon,
                    const char* text, const char* caption);

}  // namespace qor
