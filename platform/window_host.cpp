/*
 * Runs one SDL window and turns its events into HostEvents calls. OpenHostWindow fills a
 * WindowHost, whose scale converts between canvas and window pixels everywhere below. RunHostLoop
 * then takes turns: it drains the event queue through Dispatch, fires due timers, and paints at
 * most once. Handlers steer it through the shared host, where paintPending asks for a paint and
 * ended stops the loop. Each successful open holds a reference on SDL's video subsystem, which
 * CloseHostWindow releases.
 */
#include "platform/window_host.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/display_retry.h"
#include "platform/key_codes.h"
#include "platform/video_driver.h"
#include "platform/window_scale.h"

namespace qor {
namespace {

// Every point drags the window but those where a click means something.
SDL_HitTestResult SDLCALL DragFromAnywhere(SDL_Window*, const SDL_Point* point, void* data) {
    const auto* host = static_cast<const WindowHost*>(data);
    // SDL gives window pixels and the test expects canvas pixels: at scale 2, window point (7, 4)
    // is canvas point (3, 2). Without a test the whole window drags.
    if (host->clickTest && host->clickTest(point->x / host->scale, point->y / host->scale)) {
        // A normal point lets the press arrive as a mouse event for OnButton; a draggable one
        // leaves it to the window system.
        return SDL_HITTEST_NORMAL;
    }
    return SDL_HITTEST_DRAGGABLE;
}

// A press and a release of the left button no more than a few pixels apart.
void OnButton(WindowHost& host, HostEvents& events, const SDL_MouseButtonEvent& button) {
    constexpr int32_t Slack = 3;
    if (button.button != SDL_BUTTON_LEFT) return;
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        host.pressed = true;
        host.pressX = button.x;
        host.pressY = button.y;
        return;
    }
    // A press at (10, 10) released at (13, 7) is a click, released at (14, 10) it is not. A
    // release with no press before it does not count either.
    const bool click = host.pressed && std::abs(button.x - host.pressX) <= Slack &&
                       std::abs(button.y - host.pressY) <= Slack;
    host.pressed = false;
    if (click) events.OnClick(button.x / host.scale, button.y / host.scale);
}

Uint32 WindowFlags(const WindowStyle& style) {
    // Created hidden, so that the icon, title and position can be set before ShowHostWindow makes
    // it visible.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (style.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (style.alwaysOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (style.skipTaskbar) flags |= SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_UTILITY;
    return flags;
}

void Dispatch(WindowHost& host, HostEvents& events, const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN: {
            const uint32_t key = VirtualKeyFromKeycode(event.key.keysym.sym);
            if ((event.key.keysym.mod & KMOD_CTRL) != 0) {
                events.OnControlKey(key);
            } else {
                events.OnKeyDown(key);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            // With a flipped direction SDL reports the opposite signs; multiplying by -1 makes
            // both kinds of device agree.
            const int32_t flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            const int32_t notches = flip * event.wheel.y;
            const int32_t sideways = flip * event.wheel.x;
            if ((SDL_GetModState() & KMOD_SHIFT) != 0) {
                // Away from the user with Shift held shows what is to the left.
                if (notches != 0) events.OnSidewaysWheel(-notches);
            } else if (notches != 0) {
                events.OnWheel(notches);
            }
            if (sideways != 0) events.OnSidewaysWheel(sideways);
            break;
        }
        case SDL_DROPFILE:
            // RunHostLoop frees this string once the handler returns, so a handler that needs the
            // path later must copy it.
            if (event.drop.file != nullptr) events.OnDropFile(event.drop.file);
            break;
        case SDL_QUIT:
            events.OnCloseRequest();
            break;
        case SDL_USEREVENT:
            events.OnWake();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnButton(host, events, event.button);
            break;
        case SDL_TEXTINPUT:
            events.OnText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) events.OnCloseRequest();
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SHOWN) {
                // Only noted here: the loop paints after the queue is empty, so a burst of
                // exposures costs one paint.
                host.paintPending = true;
            }
            break;
        default:
            break;
    }
}

// Milliseconds until the first timer is due; -1 when none runs.
int32_t TimersWait(const WindowHost& host) {
    const uint64_t now = SDL_GetTicks64();
    int32_t wait = -1;
    for (const HostTimer& slot : host.timers) {
        const int32_t due = LoopTimerWait(slot.timer, now, INT_MAX);
        // A negative wait marks a timer that is not running and must not win the minimum. Waits of
        // -1, 40 and 15 give 15.
        if (due >= 0 && (wait < 0 || due < wait)) wait = due;
    }
    return wait;
}

// The timer of event, or a free one for it; null when all are taken by others.
HostTimer* TimerFor(WindowHost& host, uint32_t event) {
    HostTimer* free = nullptr;
    for (HostTimer& slot : host.timers) {
        if (slot.timer.active && slot.event == event) return &slot;
        // The search goes on past a free slot, because the event's running timer may sit behind
        // it. Returning the free one at once could leave two timers for one event number.
        if (!slot.timer.active && free == nullptr) free = &slot;
    }
    return free;
}

// Waits for the next event, no longer than until a timer or a pending paint is due.
bool WaitForEvent(const WindowHost& host, SDL_Event& event) {
    // With a paint pending the queue is only looked at, not waited on. A false result is normal
    // here and means that timers and painting get their turn.
    const int32_t wait = host.paintPending ? 0 : TimersWait(host);
    if (wait < 0) return SDL_WaitEvent(&event) != 0;
    return SDL_WaitEventTimeout(&event, wait) != 0;
}

// Starts the video subsystem on a driver that shows windows.
bool StartWindowVideo() {
    return RetryOnDisplay([] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        if (ShowsWindows(SDL_GetCurrentVideoDriver(), SDL_GetHint(SDL_HINT_VIDEODRIVER)))
            return true;
        // Undoes the successful start, so a refused driver leaves no reference behind. The error
        // text is set after it, so that the shutdown cannot overwrite it.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("no display to show the window on");
        return false;
    });
}

// The density of the first display, where the window is centred; 0 when it reports none.
float DisplayDpi() {
    float horizontal = 0;
    float vertical = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &horizontal, &vertical) != 0) return 0;
    // Where the two directions differ, the lower density counts: 96 by 98 gives 96.
    return std::min(horizontal, vertical);
}

// Sizes host.scaled for a canvas of width x height (allocates only when the size changes).
void SizeScaledCanvas(WindowHost& host, int32_t width, int32_t height) {
    if (host.scale == 1) return;
    const int32_t scaledWidth = width * host.scale;
    const int32_t scaledHeight = height * host.scale;
    if (host.scaled.width != scaledWidth || host.scaled.height != scaledHeight) {
        CreateCanvas(host.scaled, scaledWidth, scaledHeight);
    }
}

// Copies the canvas, enlarged first through host.scaled when the scale is above 1, into the
// window's pixels in their own format.
void ConvertIntoSurface(WindowHost& host, const Canvas& canvas, SDL_Surface* surface) {
    const Canvas* shown = &canvas;
    if (host.scale > 1) {
        SizeScaledCanvas(host, canvas.width, canvas.height);
        ScaleCanvas(canvas, host.scale, RowsOf(host.scaled));
        shown = &host.scaled;
    }
    // The surface and the picture can differ in size; converting only the part they share keeps
    // reads and writes inside both.
    const int width = std::min(surface->w, shown->width);
    const int height = std::min(surface->h, shown->height);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGB888, shown->pixels.data(),
                      shown->width * static_cast<int>(sizeof(Pixel)), surface->format->format,
                      surface->pixels, surface->pitch);
}

}  // namespace

bool OpenHostWindow(WindowHost& host, const char* title, int32_t width, int32_t height,
                    const WindowStyle& style, int32_t requestedScale) {
    // The window system's own image transfer presents the canvas; a 3-D context for a
    // 656 x 410 picture would only cost time where it is rendered in software.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!StartWindowVideo()) return false;
    const int position = style.centred ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED;
    // Wipes everything from an earlier use, including timers, the click test and the ended flag.
    // Timers and the click test must therefore be set after this call. When video does not start,
    // host is left untouched.
    host = {};
    host.unfittedScale = ChooseWindowScale(requestedScale, DisplayDpi());
    SDL_Rect usable{};
    // If the bounds cannot be read, the screen size stays 0 x 0 and is passed on like that.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        host.screenWidth = usable.w;
        host.screenHeight = usable.h;
    }
    host.scale =
        FitWindowScale(host.unfittedScale, width, height, host.screenWidth, host.screenHeight);
    int x = position;
    int y = position;
    if (style.over != nullptr && style.over->window != nullptr) {
        int overX = 0;
        int overY = 0;
        int overWidth = 0;
        int overHeight = 0;
        SDL_GetWindowPosition(style.over->window, &overX, &overY);
        SDL_GetWindowSize(style.over->window, &overWidth, &overHeight);
        // For an owner at x = 100, 656 wide, a box 328 wide opens at 100 + 328 / 2 = 264. A box
        // wider than its owner sticks out evenly on both sides.
        x = overX + (overWidth - width * host.scale) / 2;
        y = overY + (overHeight - height * host.scale) / 2;
    }
    host.window =
        SDL_CreateWindow(title, x, y, width * host.scale, height * host.scale, WindowFlags(style));
    if (host.window == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // SDL keeps the address of host for later hit tests, so the WindowHost must stay in place for
    // as long as the window exists.
    if (style.draggableEverywhere) SDL_SetWindowHitTest(host.window, &DragFromAnywhere, &host);
    return true;
}

void SetHostWindowIcon(WindowHost& host, const uint8_t* bmp, size_t size) {
    // SDL takes the length as an int, hence the upper limit.
    if (bmp == nullptr || size == 0 || size > INT_MAX) return;
    // The final 1 makes SDL close the memory stream, also when loading fails.
    SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(bmp, static_cast<int>(size)), 1);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(host.window, icon);
    // The window keeps its own copy of the icon.
    SDL_FreeSurface(icon);
}

void ShowHostWindow(WindowHost& host) {
    SDL_ShowWindow(host.window);
    SDL_RaiseWindow(host.window);
    host.paintPending = true;
}

void HostWindowPosition(const WindowHost& host, int32_t& x, int32_t& y) {
    // Without a window the position reported is (0, 0).
    int left = 0;
    int top = 0;
    if (host.window != nullptr) SDL_GetWindowPosition(host.window, &left, &top);
    x = left;
    y = top;
}

bool MoveHostWindowOnScreen(WindowHost& host, int32_t x, int32_t y) {
    if (host.window == nullptr) return false;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(host.window, &width, &height);
    // The strip along the window's top by which it is dragged: most of it on one screen.
    const SDL_Rect strip = {x, y, width, std::min(height, 30 * host.scale)};
    const int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display) {
        SDL_Rect bounds{};
        SDL_Rect common{};
        if (SDL_GetDisplayBounds(display, &bounds) != 0) continue;
        // Half the strip on a single screen is enough, and shares on several screens are not added
        // up. A strip of 656 x 30 has 19,680 pixels, so 328 full-height columns, 9,840 pixels,
        // pass. The products are 64-bit so that doubling cannot overflow.
        if (SDL_IntersectRect(&strip, &bounds, &common) &&
            int64_t{common.w} * common.h * 2 >= int64_t{strip.w} * strip.h) {
            SDL_SetWindowPosition(host.window, x, y);
            return true;
        }
    }
    return false;
}

void SetHostWindowTitle(WindowHost& host, const char* title) {
    if (host.window != nullptr) SDL_SetWindowTitle(host.window, title);
}

void CloseHostWindow(WindowHost& host) {
    // Dropped even when no window is open, which releases whatever the function had captured.
    host.clickTest = nullptr;
    if (host.window == nullptr) return;
    SDL_DestroyWindow(host.window);
    // The null pointer makes a second close return early, so the video subsystem is released once
    // per open.
    host.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t SetHostTimer(WindowHost& host, uint32_t event, uint32_t period) {
    HostTimer* slot = TimerFor(host, event);
    // The caller gets the event number back even when no timer was free, so the result does not
    // tell whether one was started.
    if (slot == nullptr) return event;
    slot->event = event;
    StartLoopTimer(slot->timer, period, SDL_GetTicks64());
    return event;
}

void KillHostTimer(WindowHost& host, uint32_t event) {
    for (HostTimer& slot : host.timers) {
        if (slot.timer.active && slot.event == event) StopLoopTimer(slot.timer);
    }
}

void SetHostClickTest(WindowHost& host, std::function<bool(int32_t, int32_t)> test) {
    host.clickTest = std::move(test);
}

void InvalidateHostWindow(WindowHost& host) {
    host.paintPending = true;
}

void PresentCanvas(WindowHost& host, const Canvas& canvas) {
    // Fetched anew for each paint, since SDL may replace the surface when the window changes.
    SDL_Surface* surface = SDL_GetWindowSurface(host.window);
    if (surface == nullptr || canvas.pixels.empty()) return;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    // The row length comes from the pitch, not the width, because surface rows may end in padding.
    if (host.scale > 1 && surface->format->format == SDL_PIXELFORMAT_RGB888) {
        // The window stores its pixels as the canvas does: enlarged straight into it.
        ScaleCanvas(canvas, host.scale,
                    {static_cast<Pixel*>(surface->pixels),
                     static_cast<size_t>(surface->pitch) / sizeof(Pixel), surface->w, surface->h});
    } else {
        ConvertIntoSurface(host, canvas, surface);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(host.window);
}

void RunHostLoop(WindowHost& host, HostEvents& events) {
    while (!host.ended) {
        SDL_Event event;
        // Blocks for the first event only and polls for the rest, so input that is already waiting
        // is handled before timers and paint. When a handler ends the loop, the remaining events
        // stay queued.
        for (bool got = WaitForEvent(host, event); got && !host.ended;
             got = SDL_PollEvent(&event) != 0) {
            Dispatch(host, events, event);
            // SDL hands over ownership of drop strings. Dropped text has no handler in Dispatch
            // but must be freed as well.
            if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
        }
        for (HostTimer& slot : host.timers) {
            // The clock is read again for each timer, so time spent in one handler counts for the
            // next. The ended check stops further ticks once a handler has ended the loop.
            if (!host.ended && TakeLoopTimerTick(slot.timer, SDL_GetTicks64())) {
                events.OnTimer(slot.event);
            }
        }
        if (!host.ended && host.paintPending) {
            // Cleared before the call, so that an InvalidateHostWindow from inside OnPaint leads
            // to another paint instead of being lost.
            host.paintPending = false;
            events.OnPaint();
        }
    }
}

void EndHostLoop(WindowHost& host) {
    // Nothing in the loop resets this flag: running the same host again returns at once until
    // OpenHostWindow has reset it.
    host.ended = true;
}

void WakeHostLoop() {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    // SDL copies the event into its queue, so the local may go out of scope; the push also ends a
    // blocking wait.
    SDL_PushEvent(&event);
}

void RaiseHostWindow(WindowHost& host) {
    if (host.window == nullptr) return;
    SDL_ShowWindow(host.window);
    SDL_RaiseWindow(host.window);
}

}  // namespace qor
