// The program's one window on Win32: a popup, topmost tool window centred on the screen,
// dragged from anywhere (a click is handed on as one on the caption), showing a canvas that
// is presented with GDI, with the system's timers and its message loop. Files handed over by
// a later start arrive as WM_COPYDATA; files dropped on the window as WM_DROPFILES.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/canvas.h"
#include "platform/host_events.h"

// The system's handle types, so that this header does not bring in <windows.h> and its
// macros (CreateWindow) to the viewer's headers.
struct HWND__;
struct HDC__;

namespace qor {

// The window class, found by a later start that hands its file over.
constexpr const wchar_t* Win32WindowClass = L"QorNfoViewerWindow";
// WM_COPYDATA's code for a handed-over file name (UTF-8, without terminator; empty: only a
// question whether the window answers).
constexpr uintptr_t HandedFileCode = 0x514F5231;  // "QOR1"

struct Win32Window {
    HWND__* window = nullptr;
    int32_t width = 0;  // the canvas's size
    int32_t height = 0;
    int32_t scale = 1;  // screen pixels per canvas pixel, across and down
    HostEvents* events = nullptr;
    HDC__* paintContext = nullptr;  // during WM_PAINT
    bool ended = false;
    std::deque<std::string> handedFiles;
    // Whether a click at a canvas point means something (a link); the window is dragged from
    // every other point.
    std::function<bool(int32_t, int32_t)> clickTest;
    bool pressed = false;  // the left button went down on such a point, at (pressX, pressY)
    int32_t pressX = 0;
    int32_t pressY = 0;
    wchar_t highSurrogate = 0;  // the first half of a typed character outside the BMP
};

// Creates the window, hidden, for a canvas of width x height at the scale chosen for
// requestedScale (0: by the screen's density). False when it cannot be created.
bool OpenWin32Window(Win32Window& host, const char* title, int32_t width, int32_t height,
                     int32_t requestedScale);
void CloseWin32Window(Win32Window& host);
// The big icon from the program's icon resource iconId.
void SetWin32WindowIcon(Win32Window& host, uint32_t iconId);
void SetWin32WindowTitle(Win32Window& host, const char* title);
void ShowWin32Window(Win32Window& host);
void RaiseWin32Window(Win32Window& host);

// SetTimer on the window: returns the timer's identifier (the event number).
uint32_t SetWin32Timer(Win32Window& host, uint32_t event, uint32_t period);
void KillWin32Timer(Win32Window& host, uint32_t timerId);

void InvalidateWin32Window(Win32Window& host);
// Copies the canvas to the window, each pixel as a square of host.scale (StretchDIBits).
void PresentWin32Canvas(Win32Window& host, const Canvas& canvas);

// The message loop, until EndWin32Loop is called from one of the handlers.
void RunWin32Loop(Win32Window& host, HostEvents& events);
void EndWin32Loop(Win32Window& host);
// Queues a file for the window as if handed over; the loop calls OnWake for it.
void QueueWin32HandedFile(Win32Window& host, const std::string& path);

}  // namespace qor
