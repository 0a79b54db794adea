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
    // The window manager or the user asked the window to close.
    virtual void OnCloseRequest() = 0;

protected:
    ~HostEvents() = default;
};

}  // namespace qor
