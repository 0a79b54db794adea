#include "platform/video_driver.h"

#include <SDL2/SDL_hints.h>

#include <cstdlib>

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

void PreferX11OnWayland() {
    const char* driver = PreferredVideoDriver(
        std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"), std::getenv("SDL_VIDEODRIVER"));
    if (driver != nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
}

}  // namespace qor
