/*
 * Detects an earlier copy of the program by a named mutex and reaches it through its window, found
 * by class name alone. The mutex answers at once, while the window may appear later, which is why
 * the hand-over polls for it.
 */
#include "platform/windows/single_instance.h"

#include <windows.h>

#include "platform/windows/win32_window.h"
#include "utf/wide_text.h"

namespace qor {
namespace {

constexpr int PollMilliseconds = 50;

}  // namespace

// Windows keeps the mutex while any process holds a handle: it is never closed here.
InstanceLockResult TakeInstanceMutex(std::string_view name, void*& mutex) {
    // An existing mutex still yields a valid handle, so only the last error tells the cases apart;
    // it is cleared beforehand.
    SetLastError(0);
    mutex = CreateMutexW(nullptr, FALSE, WideFromUtf8(name).c_str());
    if (GetLastError() == ERROR_ALREADY_EXISTS) return InstanceLockResult::AlreadyRunning;
    return mutex != nullptr ? InstanceLockResult::Acquired : InstanceLockResult::Unavailable;
}

bool HandFileToRunningWindow(const std::string& name, int waitMilliseconds) {
    // With a wait of 120 the window is looked for at 0, 50, 100 and 150 ms; with 0, just once.
    for (int waited = 0;; waited += PollMilliseconds) {
        const HWND window = FindWindowW(Win32WindowClass, nullptr);
        if (window != nullptr) {
            COPYDATASTRUCT data{};
            data.dwData = HandedFileCode;
            data.cbData = static_cast<DWORD>(name.size());
            data.lpData = const_cast<char*>(name.data());
            DWORD_PTR answer = FALSE;
            // The answer gets the full wait again, however long the search took.
            const LRESULT sent = SendMessageTimeoutW(
                window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                static_cast<UINT>(waitMilliseconds > 0 ? waitMilliseconds : 1), &answer);
            return sent != 0 && answer == TRUE;
        }
        if (waited >= waitMilliseconds) return false;
        Sleep(PollMilliseconds);
    }
}

long RunningWindowProcess() {
    const HWND window = FindWindowW(Win32WindowClass, nullptr);
    DWORD process = 0;
    if (window != nullptr) GetWindowThreadProcessId(window, &process);
    return static_cast<long>(process);
}

}  // namespace qor
