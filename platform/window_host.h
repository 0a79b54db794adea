// The program's one window on SDL2 and the event loop that runs it: a fixed-size window that
// shows a canvas, with a few periodic timers delivered on the loop's thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/canvas.h"
#include "platform/host_events.h"
#include "platform/loop_timer.h"

struct SDL_Window;

namespace qor {

struct WindowHost;

struct WindowStyle {
    bool borderless = false;
    bool alwaysOnTop = false;
    bool skipTaskbar = false;  // a utility window without a task-bar entry
    bool centred = false;
    bool draggableEverywhere = false;
    // When set, the window opens centred on this one instead (a box over its owner).
    const WindowHost* over = nullptr;
};

// One of the window's timers: its event number and when it is due.
struct HostTimer {
    uint32_t event = 0;
    LoopTimer timer;
};

constexpr size_t MaxHostTimers = 3;

struct WindowHost {
    SDL_Window* window = nullptr;
    int32_t scale = 1;  // screen pixels per canvas pixel, across and down
    // The scale asked for or chosen by the display's density, before it was fitted to the
    // screen.
    int32_t unfittedScale = 1;
    int32_t screenWidth = 0;  // the usable part of the screen the window opened on
    int32_t screenHeight = 0;
    // The presented canvas enlarged, when scale is above 1 and the window stores its pixels
    // in another format than the canvas.
    Canvas scaled;
    std::array<HostTimer, MaxHostTimers> timers{};
    bool paintPending = false;
    // Whether a click at a canvas point means something; the window is dragged from any
    // other point.
    std::function<bool(int32_t, int32_t)> clickTest;
    bool pressed = false;  // the left button is down, since (pressX, pressY) in window pixels
    int32_t pressX = 0;
    int32_t pressY = 0;
    bool ended = false;
};

// Starts SDL's video and creates the window, hidden, for a canvas of width x height shown
// at the scale ChooseWindowScale picks for requestedScale (0: by the display's density),
// lowered as far as needed for the window to fit the screen (FitWindowScale).
// False when there is no display.
bool OpenHostWindow(WindowHost& host, const char* title, int32_t width, int32_t height,
                    const WindowStyle& style, int32_t requestedScale);
// Sets the window's icon from BMP file bytes; bytes that are no BMP leave it unchanged.
void SetHostWindowIcon(WindowHost& host, const uint8_t* bmp, size_t size);
void ShowHostWindow(WindowHost& host);
void SetHostWindowTitle(WindowHost& host, const char* title);
// The window's place on the screen, its top-left corner.
void HostWindowPosition(const WindowHost& host, int32_t& x, int32_t& y);
// Moves the window there when the window would then lie on one of the screens (most of its
// header row visible on one); false, leaving it where it is, otherwise.
bool MoveHostWindowOnScreen(WindowHost& host, int32_t x, int32_t y);
// Destroys the window and stops SDL's video.
void CloseHostWindow(WindowHost& host);

// Starts or restarts the window's timer with this event number (another event number takes
// another of the MaxHostTimers timers; past them the call is ignored); returns the event
// number.
uint32_t SetHostTimer(WindowHost& host, uint32_t event, uint32_t period);
void KillHostTimer(WindowHost& host, uint32_t event);

void SetHostClickTest(WindowHost& host, std::function<bool(int32_t, int32_t)> test);

// Asks for a paint once the loop has handled what is waiting.
void InvalidateHostWindow(WindowHost& host);
// Copies the whole canvas to the window at (0, 0), each pixel as a square of host.scale.
void PresentCanvas(WindowHost& host, const Canvas& canvas);

// Runs until EndHostLoop is called from one of the handlers.
void RunHostLoop(WindowHost& host, HostEvents& events);
void EndHostLoop(WindowHost& host);
// From any thread: the running loop calls OnWake soon. Does nothing before the window's
// video has started.
void WakeHostLoop();
// Brings the window to the front and gives it the keyboard.
void RaiseHostWindow(WindowHost& host);

}  // namespace qor
