#include "platform/message_box.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_messagebox.h>

#include <cstdio>

#include "platform/display_retry.h"
#include "platform/drawn_message_box.h"

namespace qor {

std::string MessageBoxLines(std::string_view text) {
    std::string lines;
    for (size_t at = 0; at < text.size(); ++at) {
        const char byte = text[at];
        if (byte != '\r' && byte != '\n') {
            lines += byte;
            continue;
        }
        lines += '\n';
        const char pair = byte == '\r' ? '\n' : '\r';
        if (at + 1 < text.size() && text[at + 1] == pair) ++at;
    }
    return lines;
}

void ShowMessageBox(WindowHost* owner, const HeaderFont& font, MessageBoxIcon icon,
                    const char* text, const char* caption) {
    const Uint32 flags =
        icon == MessageBoxIcon::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    const std::string lines = MessageBoxLines(text);
    SDL_Window* window = owner != nullptr ? owner->window : nullptr;
    // Over a window, the program's own box: it stands centred on its owner with or without a
    // window manager, where the library's may open anywhere.
    if (window != nullptr && ShowDrawnMessageBox(owner, font, lines, caption)) return;
    // Showing a box without a window runs it in a child process that opens its own display
    // connection.
    const bool shown = RetryOnDisplay(
        [&] { return SDL_ShowSimpleMessageBox(flags, caption, lines.c_str(), window) == 0; });
    if (shown) return;
    // The library's box needs fonts or helpers that many desktops lack.
    const std::string reason = SDL_GetError();
    if (ShowDrawnMessageBox(owner, font, lines, caption)) return;
    // No box could be shown at all (no display, no font): the message still reaches the user.
    std::fprintf(stderr, "%s: %s (no message box: %s)\n", caption, lines.c_str(), reason.c_str());
}

}  // namespace qor
