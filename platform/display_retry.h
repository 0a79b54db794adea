// Work that needs a connection to the display, tried a few times: on a busy display server
// opening a connection fails now and then.
#pragma once

#include <SDL2/SDL_timer.h>

namespace qor {

// Calls attempt() until it returns true, at most three times, 200 ms apart.
template <typename Attempt>
bool RetryOnDisplay(Attempt attempt) {
    constexpr int Attempts = 3;
    constexpr Uint32 PauseMilliseconds = 200;
    for (int i = 0; i < Attempts; ++i) {
        if (i > 0) SDL_Delay(PauseMilliseconds);
        if (attempt()) return true;
    }
    return false;
}

}  // namespace qor
