// What an event loop reports to the window it runs.
#pragma once

#include <cstdint>

namespace qor {

class HostEvents {
public:
    // The window's picture is out of date: draw and present it.
    virtual void OnPaint() = 0;
    virtual void OnTimer(uint32_t event) = 0;
    // A key went down (again for each auto-repeat); virtualKey from VirtualKeyFromKeycode.
    virtual void OnKeyDown(uint32_t virtualKey) = 0;
    // The same with Ctrl held (Ctrl+O, Ctrl+C): a key of its own, not the key alone.
    virtual void OnControlKey(uint32_t virtualKey) = 0;
    // The left button pressed and released at canvas point (x, y) without moving between.
    virtual void OnClick(int32_t x, int32_t y) = 0;
    // Text typed (UTF-8), as the keyboard's layout makes it; comes after the key's OnKeyDown.
    virtual void OnText(const char* utf8) = 0;
    // The mouse wheel turned by notches, > 0 away from the user (up), < 0 towards.
    virtual void OnWheel(int32_t notches) = 0;
    // The wheel turned sideways (or turned with Shift held) by notches, > 0 to the right.
    virtual void OnSidewaysWheel(int32_t notches) = 0;
    // A file was dropped on the window; path is its full name.
    virtual void OnDropFile(const char* path) = 0;
    // The window manager or the user asked the window to close.
    virtual void OnCloseRequest() = 0;
    // Another thread woke the loop (WakeHostLoop): it has something for the window.
    virtual void OnWake() = 0;

protected:
    ~HostEvents() = default;
};

}  // namespace qor
