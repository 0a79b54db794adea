// One copy at a time on Windows: a named mutex, named after the program's title, held until
// the process ends; a later start hands its file to the running copy's window through
// WM_COPYDATA.
#pragma once

#include <string>
#include <string_view>

#include "platform/instance_lock.h"

namespace qor {

// Creates the mutex, not owned; AlreadyRunning when it existed already. mutex (a HANDLE)
// stays open.
InstanceLockResult TakeInstanceMutex(std::string_view name, void*& mutex);

// Hands the file name (UTF-8; empty: only asks) to the running copy's window, waiting up to
// waitMilliseconds for the window to appear and to answer. False when none answers.
bool HandFileToRunningWindow(const std::string& name, int waitMilliseconds);

// The process id of the running copy's window, 0 when there is none.
long RunningWindowProcess();

}  // namespace qor
