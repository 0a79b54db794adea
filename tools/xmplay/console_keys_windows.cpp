/*
 * Translates console key events into the bytes a terminal would send, an arrow through a fixed
 * table and another key through its character as UTF-8. KeyWaiting runs the same translation on
 * events it has only peeked at, so it reports exactly those events that AppendKeyBytes would
 * accept.
 */
#include "tools/xmplay/console_keys.h"
#include "utf/wide_text.h"

namespace qor {
namespace {

const char* ArrowSequence(WORD virtualKey) {
    switch (virtualKey) {
        case VK_UP:
            return "\x1b[A";
        case VK_DOWN:
            return "\x1b[B";
        case VK_RIGHT:
            return "\x1b[C";
        case VK_LEFT:
            return "\x1b[D";
        default:
            return nullptr;
    }
}

}  // namespace

bool AppendKeyBytes(const INPUT_RECORD& event, std::string& bytes) {
    if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) return false;
    const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
    const char* arrow = ArrowSequence(key.wVirtualKeyCode);
    std::string one;
    if (arrow != nullptr) {
        one = arrow;
    } else if (key.uChar.UnicodeChar != 0) {
        one = Utf8FromWide(std::wstring_view(&key.uChar.UnicodeChar, 1));
    } else {
        return false;
    }
    // The console can fold a held key into one event with a repeat count: three repeats of Up
    // append ESC [ A three times. A count of 0 still gives one press.
    for (WORD repeat = 0; repeat < (key.wRepeatCount > 0 ? key.wRepeatCount : 1); ++repeat) {
        bytes += one;
    }
    return true;
}

bool KeyWaiting(HANDLE input) {
    for (;;) {
        INPUT_RECORD event{};
        DWORD count = 0;
        if (!PeekConsoleInputW(input, &event, 1, &count) || count == 0) return false;
        std::string bytes;
        if (AppendKeyBytes(event, bytes)) return true;
        // Taking the rejected event out lets the next peek reach the one behind it; an accepted
        // event stays queued for the reader.
        ReadConsoleInputW(input, &event, 1, &count);
    }
}

}  // namespace qor
