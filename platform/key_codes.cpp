/*
 * Maps SDL key codes to the viewer's virtual keys, letters and digits by arithmetic and the other
 * known keys case by case.
 */
#include "platform/key_codes.h"

#include <SDL2/SDL_keycode.h>

#include "platform/virtual_keys.h"

namespace qor {

uint32_t VirtualKeyFromKeycode(int32_t keycode) {
    // SDL's letter codes are consecutive lower-case ASCII, so SDLK_c gives 'A' + 2 = 'C', with or
    // without Shift.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return 'A' + static_cast<uint32_t>(keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return '0' + static_cast<uint32_t>(keycode - SDLK_0);
    switch (keycode) {
        case SDLK_F1:
            return VirtualKeyF1;
        // The keypad's plus and minus keep codes of their own, apart from the main keys below.
        case SDLK_KP_PLUS:
            return VirtualKeyAdd;
        case SDLK_KP_MINUS:
            return VirtualKeySubtract;
        // SDL reports the key without Shift, so where plus is typed as Shift and '=', the code
        // that arrives is SDLK_EQUALS.
        case SDLK_EQUALS:
        case SDLK_PLUS:
            return VirtualKeyPlus;
        case SDLK_MINUS:
            return VirtualKeyMinus;
        case SDLK_ESCAPE:
            return VirtualKeyEscape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VirtualKeyReturn;
        case SDLK_BACKSPACE:
            return VirtualKeyBackspace;
        case SDLK_SLASH:
        case SDLK_KP_DIVIDE:
            return VirtualKeySlash;
        case SDLK_PAGEUP:
            return VirtualKeyPageUp;
        case SDLK_PAGEDOWN:
            return VirtualKeyPageDown;
        case SDLK_END:
            return VirtualKeyEnd;
        case SDLK_HOME:
            return VirtualKeyHome;
        case SDLK_UP:
            return VirtualKeyUp;
        case SDLK_LEFT:
            return VirtualKeyLeft;
        case SDLK_RIGHT:
            return VirtualKeyRight;
        case SDLK_DOWN:
            return VirtualKeyDown;
        // Keypad digits and function keys other than F1 also end here.
        default:
            return VirtualKeyNone;
    }
}

}  // namespace qor
