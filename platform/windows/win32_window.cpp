/*
 * Runs one borderless window around a caller-owned Win32Window record. The system's window keeps a
 * pointer to that record, so it must stay at the same address until CloseWin32Window. RunWin32Loop
 * supplies the HostEvents and pumps messages through WindowProcedure into Handle, which turns them
 * into calls on HostEvents; until then input and paint messages are taken without being reported.
 * PresentWin32Canvas, when called from OnPaint, draws into the context that Paint has opened.
 */
#include "platform/windows/win32_window.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
#include <windowsx.h>
// clang-format on

#include <cstdlib>

#include "platform/window_scale.h"
#include "utf/wide_text.h"

namespace qor {
namespace {

constexpr int WheelNotch = WHEEL_DELTA;
// Posted to the window when it has a handed file to take (QueueWin32HandedFile).
constexpr UINT WakeMessage = WM_APP + 1;

Win32Window* HostOf(HWND window) {
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool ControlHeld() {
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// BeginPaint marks the update region as drawn, so it runs even without events; otherwise the
// system would keep sending WM_PAINT. Clearing paintContext afterwards makes a later
// PresentWin32Canvas fetch its own context.
void Paint(Win32Window& host) {
    PAINTSTRUCT paint{};
    host.paintContext = BeginPaint(host.window, &paint);
    if (host.events != nullptr) host.events->OnPaint();
    EndPaint(host.window, &paint);
    host.paintContext = nullptr;
}

// A press where a click means something waits for its release; anywhere else it starts a
// drag of the window, as a press on a caption does.
void PressButton(Win32Window& host, int32_t x, int32_t y) {
    if (host.clickTest && host.clickTest(x / host.scale, y / host.scale)) {
        host.pressed = true;
        host.pressX = x;
        host.pressY = y;
        // Capture brings the release here even when the pointer has left the window.
        SetCapture(host.window);
        return;
    }
    ReleaseCapture();
    // The message reaches DefWindowProcW through Handle's default case, which runs the system's
    // move loop; SendMessageW returns when the drag is over.
    SendMessageW(host.window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void ReleaseButton(Win32Window& host, int32_t x, int32_t y) {
    // Slack is in screen pixels, not canvas pixels: after a press at x = 100, a release at 103
    // still clicks and one at 104 does not. The click is reported at the release point.
    constexpr int32_t Slack = 3;
    if (!host.pressed) return;
    host.pressed = false;
    ReleaseCapture();
    if (std::abs(x - host.pressX) <= Slack && std::abs(y - host.pressY) <= Slack &&
        host.events != nullptr) {
        host.events->OnClick(x / host.scale, y / host.scale);
    }
}

// WM_CHAR brings UTF-16 units: a surrogate pair's halves come one by one.
void TypeCharacter(Win32Window& host, wchar_t unit) {
    if (host.events == nullptr || unit < 0x20 || unit == 0x7F) return;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        host.highSurrogate = unit;
        return;
    }
    std::wstring text;
    // U+1F600 arrives as 0xD83D, then 0xDE00: the first is kept in highSurrogate and the second
    // completes the pair. A low half with no kept high half is dropped.
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (host.highSurrogate == 0) return;
        text = {host.highSurrogate, unit};
    } else {
        text = {unit};
    }
    host.highSurrogate = 0;
    host.events->OnText(Utf8FromWide(text).c_str());
}

void TakeDroppedFiles(Win32Window& host, HDROP drop) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    // events is tested on each pass because a handler may call CloseWin32Window, which clears it.
    for (UINT i = 0; i < count && host.events != nullptr; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring name(length + 1, L'\0');
        DragQueryFileW(drop, i, name.data(), length + 1);
        name.resize(length);
        host.events->OnDropFile(Utf8FromWide(name).c_str());
    }
    DragFinish(drop);
}

LRESULT TakeHandedFile(Win32Window& host, const COPYDATASTRUCT& data) {
    if (data.dwData != HandedFileCode) return FALSE;
    if (data.cbData > 0) {
        // lpData is valid just while the message is handled, so the bytes are copied, and queued
        // before OnWake so that the handler finds them.
        host.handedFiles.emplace_back(static_cast<const char*>(data.lpData), data.cbData);
        if (host.events != nullptr) host.events->OnWake();
    }
    return TRUE;
}

LRESULT Handle(Win32Window& host, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            Paint(host);
            return 0;
        // Reports the background as erased, so nothing is painted between two canvases and the
        // picture does not flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_TIMER:
            if (host.events != nullptr) host.events->OnTimer(static_cast<uint32_t>(wParam));
            return 0;
        case WM_KEYDOWN:
            if (host.events == nullptr) return 0;
            if (ControlHeld()) {
                host.events->OnControlKey(static_cast<uint32_t>(wParam));
            } else {
                host.events->OnKeyDown(static_cast<uint32_t>(wParam));
            }
            return 0;
        case WM_CHAR:
            TypeCharacter(host, static_cast<wchar_t>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            PressButton(host, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_LBUTTONUP:
            ReleaseButton(host, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEWHEEL:
            if (host.events == nullptr) return 0;
            if ((GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) != 0) {
                // Rolling towards the user gives a negative delta, a tilt to the right a positive
                // one. The sign is turned so that -120 with Shift becomes +1, the same as a tilt
                // right.
                host.events->OnSidewaysWheel(-GET_WHEEL_DELTA_WPARAM(wParam) / WheelNotch);
            } else {
                host.events->OnWheel(GET_WHEEL_DELTA_WPARAM(wParam) / WheelNotch);
            }
            return 0;
        case WM_MOUSEHWHEEL:
            if (host.events != nullptr) {
                host.events->OnSidewaysWheel(GET_WHEEL_DELTA_WPARAM(wParam) / WheelNotch);
            }
            return 0;
        case WM_DROPFILES:
            TakeDroppedFiles(host, reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_COPYDATA:
            return TakeHandedFile(host, *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case WakeMessage:
            if (host.events != nullptr) host.events->OnWake();
            return 0;
        // DefWindowProcW would destroy the window here; the handler decides instead, and without
        // events the request is ignored.
        case WM_CLOSE:
            if (host.events != nullptr) host.events->OnCloseRequest();
            return 0;
        default:
            return DefWindowProcW(host.window, message, wParam, lParam);
    }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries the host given to CreateWindowExW. Messages sent before it find no host
    // and get the default handling. host->window is set here because the creation messages that
    // follow already use it in Handle.
    if (message == WM_NCCREATE) {
        auto* host =
            static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        host->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
    }
    Win32Window* host = HostOf(window);
    if (host == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return Handle(*host, message, wParam, lParam);
}

bool RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = Win32WindowClass;
    // The class outlives the window, so opening a second time finds it registered; that counts as
    // success.
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

float ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return static_cast<float>(dpi);
}

}  // namespace

// The window has no border: its outer size is the client area's, centred in the work area.
bool OpenWin32Window(Win32Window& host, const char* title, int32_t width, int32_t height,
                     int32_t requestedScale) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!RegisterWindowClass(instance)) return false;
    host.width = width;
    host.height = height;
    host.scale = ChooseWindowScale(requestedScale, ScreenDpi());
    const int outerWidth = width * host.scale;
    const int outerHeight = height * host.scale;
    // The whole primary screen stands in should the work area query fail. In a work area from 0 to
    // 1920, width 640 at scale 2 gives 1280 and x = 320.
    RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int x = work.left + (work.right - work.left - outerWidth) / 2;
    const int y = work.top + (work.bottom - work.top - outerHeight) / 2;
    CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES, Win32WindowClass,
                    WideFromUtf8(title).c_str(), WS_POPUP, x, y, outerWidth, outerHeight, nullptr,
                    nullptr, instance, &host);
    return host.window != nullptr;
}

void CloseWin32Window(Win32Window& host) {
    host.clickTest = nullptr;
    // host.window stays set while DestroyWindow sends its messages, since Handle passes it to
    // DefWindowProcW. It is cleared afterwards, so a second close destroys nothing.
    if (host.window != nullptr) DestroyWindow(host.window);
    host.window = nullptr;
    host.events = nullptr;
}

void SetWin32WindowIcon(Win32Window& host, uint32_t iconId) {
    // LR_SHARED leaves the handle with the system, so it is not destroyed here.
    const HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                   0, 0, LR_DEFAULTSIZE | LR_SHARED);
    if (icon != nullptr) {
        SendMessageW(host.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
}

void SetWin32WindowTitle(Win32Window& host, const char* title) {
    SetWindowTextW(host.window, WideFromUtf8(title).c_str());
}

void ShowWin32Window(Win32Window& host) {
    ShowWindow(host.window, SW_SHOW);
    UpdateWindow(host.window);
}

void RaiseWin32Window(Win32Window& host) {
    ShowWindow(host.window, SW_SHOW);
    SetForegroundWindow(host.window);
}

uint32_t SetWin32Timer(Win32Window& host, uint32_t event, uint32_t period) {
    // With no callback, expiry arrives as WM_TIMER carrying event, which Handle passes to OnTimer.
    // An event number already in use restarts that timer with the new period.
    return static_cast<uint32_t>(SetTimer(host.window, event, period, nullptr));
}

void KillWin32Timer(Win32Window& host, uint32_t timerId) {
    KillTimer(host.window, timerId);
}

void InvalidateWin32Window(Win32Window& host) {
    InvalidateRect(host.window, nullptr, FALSE);
}

void PresentWin32Canvas(Win32Window& host, const Canvas& canvas) {
    if (host.window == nullptr || canvas.pixels.empty()) return;
    const HDC context = host.paintContext != nullptr ? host.paintContext : GetDC(host.window);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = canvas.width;
    info.bmiHeader.biHeight = -canvas.height;  // rows from the top, as the canvas keeps them
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(context, 0, 0, canvas.width * host.scale, canvas.height * host.scale, 0, 0,
                  canvas.width, canvas.height, canvas.pixels.data(), &info, DIB_RGB_COLORS,
                  SRCCOPY);
    if (host.paintContext == nullptr) ReleaseDC(host.window, context);
}

void RunWin32Loop(Win32Window& host, HostEvents& events) {
    // The pointer is kept after the loop returns, until CloseWin32Window clears it, so events must
    // live that long.
    host.events = &events;
    host.ended = false;
    MSG message{};
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (!host.ended && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void QueueWin32HandedFile(Win32Window& host, const std::string& path) {
    host.handedFiles.push_back(path);
    // Posting rather than calling OnWake lets a file be queued before the loop runs: the message
    // waits until events are set.
    PostMessageW(host.window, WakeMessage, 0, 0);
}

void EndWin32Loop(Win32Window& host) {
    host.ended = true;
    // WM_COPYDATA is handled inside GetMessageW, which would go on waiting after an OnWake that
    // ends the loop; WM_NULL makes it return so that ended is tested.
    PostMessageW(host.window, WM_NULL, 0, 0);
}

}  // namespace qor
