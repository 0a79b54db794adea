// Choice of the window system driver: on a Wayland session that also offers X11, the X11
// driver, where always-on-top windows and message boxes work.
#pragma once

namespace qor {

// "x11" when a Wayland and an X11 display are both named and no driver was asked for
// explicitly, else null (the library's own choice).
const char* PreferredVideoDriver(const char* waylandDisplay, const char* x11Display,
                                 const char* requestedDriver);

// Whether the driver the library started shows windows to anyone: its fallbacks without a
// display ("offscreen", "dummy") count only when asked for by name.
bool ShowsWindows(const char* startedDriver, const char* requestedDriver);

// Applies PreferredVideoDriver to this process's environment; call before starting video.
void PreferX11OnWayland();

}  // namespace qor
