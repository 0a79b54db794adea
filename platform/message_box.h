// A message box with one OK button, modal to its owner window when there is one.
#pragma once

#include <string>
#include <string_view>

#include "platform/window_host.h"

namespace qor {

enum class MessageBoxIcon { Information, Error };

// The text as the box shows it: CR LF, LF CR, a lone CR and a lone LF each become one line
// break, so that no carriage return is drawn as a character.
std::string MessageBoxLines(std::string_view text);

// owner may be null. Returns when the box has been closed, or at once when none can be shown;
// the text then goes to the standard error stream.
void ShowMessageBox(const WindowHost* owner, MessageBoxIcon icon, const char* text,
                    const char* caption);

}  // namespace qor
