/*
 * Runs a modal message box with its own event loop. ShowDrawnMessageBox lays the box out, draws it
 * once onto a canvas and opens the window; RunBoxLoop then waits for events, and Handle turns each
 * into a BoxAction that repaints, closes or does nothing. The loop takes events for the whole
 * program, so those that the rest must still see are collected in BoxLoop and pushed back after
 * the window has closed.
 */
#include "platform/drawn_message_box.h"

#include <SDL2/SDL.h>

#include <vector>

#include "platform/drawn_box.h"

namespace qor {
namespace {

enum class BoxAction { None, Paint, Close };

// State of one box while it is open. The host and layout are only referenced and must outlive the
// loop.
struct BoxLoop {
    WindowHost& host;
    const DrawnBoxLayout& layout;
    Uint32 windowId = 0;
    bool buttonPressed = false;
    std::vector<SDL_Event> deliverAfter;  // close, quit and wake-up for the rest of the program
};

bool IsCloseKey(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE || key == SDLK_SPACE;
}

BoxAction OnBoxWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_CLOSE) return BoxAction::Close;
    if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SHOWN) {
        return BoxAction::Paint;
    }
    return BoxAction::None;
}

// A click is a press and a release of the left button, both on OK.
BoxAction OnBoxButton(BoxLoop& loop, const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT) return BoxAction::None;
    const int32_t scale = loop.host.scale;
    // Mouse positions are in window pixels, the layout in unscaled ones: at scale 2, x = 31 is
    // layout column 15.
    const bool onButton = InsideRect(loop.layout.button, event.x / scale, event.y / scale);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        // A press elsewhere clears the flag, so dragging onto OK and releasing there does not
        // close the box.
        loop.buttonPressed = onButton;
        return BoxAction::None;
    }
    const bool clicked = loop.buttonPressed && onButton;
    loop.buttonPressed = false;
    return clicked ? BoxAction::Close : BoxAction::None;
}

BoxAction Handle(BoxLoop& loop, SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_USEREVENT:
            // Held back instead of pushed at once, because the loop would otherwise receive the
            // same event again and again.
            loop.deliverAfter.push_back(event);
            return BoxAction::None;
        case SDL_WINDOWEVENT:
            if (event.window.windowID == loop.windowId) return OnBoxWindowEvent(event.window);
            // Other events of other windows are dropped here, repaint requests included.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) loop.deliverAfter.push_back(event);
            return BoxAction::None;
        case SDL_KEYDOWN:
            return event.key.windowID == loop.windowId && IsCloseKey(event.key.keysym.sym)
                       ? BoxAction::Close
                       : BoxAction::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.windowID != loop.windowId) return BoxAction::None;
            return OnBoxButton(loop, event.button);
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            // SDL hands over ownership of the dropped text, so it has to be freed even though the
            // drop is ignored.
            SDL_free(event.drop.file);
            return BoxAction::None;
        default:
            return BoxAction::None;
    }
}

void RunBoxLoop(BoxLoop& loop, const Canvas& canvas) {
    // The canvas does not change while the box is open, so each repaint presents the same picture.
    PresentCanvas(loop.host, canvas);
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0) {
        const BoxAction action = Handle(loop, event);
        if (action == BoxAction::Close) return;
        if (action == BoxAction::Paint) PresentCanvas(loop.host, canvas);
    }
}

}  // namespace

bool ShowDrawnMessageBox(WindowHost* owner, const HeaderFont& font, std::string_view lines,
                         const char* caption) {
    if (font.face == nullptr) return false;
    const DrawnBoxLayout layout = LayOutDrawnBox(font, lines);
    WindowHost box;
    // As large as its owner, or by the display's density when it has none.
    const int32_t scale = owner != nullptr && owner->window != nullptr ? owner->scale : 0;
    if (!OpenHostWindow(box, caption, layout.width, layout.height,
                        {.alwaysOnTop = true, .centred = true, .over = owner}, scale)) {
        return false;
    }
    if (owner != nullptr && owner->window != nullptr)
        SDL_SetWindowModalFor(box.window, owner->window);
    Canvas canvas;
    CreateCanvas(canvas, layout.width, layout.height);
    DrawDrawnBox(canvas, font, layout);
    ShowHostWindow(box);
    BoxLoop loop{box, layout, SDL_GetWindowID(box.window), false, {}};
    RunBoxLoop(loop, canvas);
    CloseHostWindow(box);
    // Pushed in the order of arrival, and only now that this loop no longer reads the queue.
    for (SDL_Event& event : loop.deliverAfter) SDL_PushEvent(&event);
    // Makes up for the owner's repaint requests that the loop dropped.
    if (owner != nullptr) owner->paintPending = true;
    return true;
}

}  // namespace qor
