/*
 * Replaces the clipboard's content with UTF-16 text, filling a global memory block first so that
 * the clipboard is open only for the exchange itself.
 */
#include "platform/windows/clipboard.h"

#include <windows.h>

#include <cstring>

#include "utf/wide_text.h"

namespace qor {

bool SetWindowsClipboardText(HWND__* window, const std::string& text) {
    const std::wstring wide = WideFromUtf8(text);
    // One character more than the text, for the null that ends CF_UNICODETEXT data; empty text
    // still takes two bytes.
    const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return false;
    void* target = GlobalLock(memory);
    if (target == nullptr) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(target, wide.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(window)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // Once set, the clipboard owns the memory.
    const bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!set) GlobalFree(memory);
    return set;
}

}  // namespace qor
