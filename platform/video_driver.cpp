/*
 * Chooses a video driver before SDL starts and judges the started one afterwards. The environment
 * is read in PreferX11OnWayland alone; the other functions work on the names passed to them, an
 * empty name counting as unset.
 */
#include "platform/video_driver.h"

#include <SDL2/SDL_hints.h>

#include <cstdlib>
#include <cstring>

namespace qor {
namespace {

bool Named(const char* value) {
    return value != nullptr && value[0] != '\0';
}

}  // namespace

const char* PreferredVideoDriver(const char* waylandDisplay, const char* x11Display,
                                 const char* requestedDriver) {
    if (Named(requestedDriver) || !Named(waylandDisplay) || !Named(x11Display)) return nullptr;
    return "x11";
}

bool ShowsWindows(const char* startedDriver, const char* requestedDriver) {
    // SDL reports a null driver name while video is not started.
    if (startedDriver == nullptr) return false;
    const bool headless =
        std::strcmp(startedDriver, "offscreen") == 0 || std::strcmp(startedDriver, "dummy") == 0;
    return !headless || Named(requestedDriver);
}

void PreferX11OnWayland() {
    const char* driver = PreferredVideoDriver(
        std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"), std::getenv("SDL_VIDEODRIVER"));
    // Null leaves the hint untouched, so SDL chooses as usual.
    if (driver != nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
}

}  // namespace qor
