// The one-copy-at-a-time guard: an exclusive lock on a file of the user's own, named after
// the program's title, held until the process ends.
#pragma once

#include <string>
#include <string_view>

namespace qor {

enum class InstanceLockResult {
    Acquired,        // this is the only copy
    AlreadyRunning,  // another copy holds the lock
    Unavailable,     // no lock file could be used: the guard does not apply
};

struct InstanceLock {
    int descriptor = -1;
};

// The lock file for name: in $XDG_RUNTIME_DIR when that is an absolute path, else in the
// temporary folder under the user's id. Bytes other than letters, digits, '.', '-' and '='
// become '_'.
std::string InstanceLockPath(std::string_view name);

// Takes the lock without waiting. The file is opened without following links and only when
// it belongs to this user.
InstanceLockResult AcquireInstanceLock(std::string_view name, InstanceLock& lock);

// Gives the lock up (the end of the process does the same).
void ReleaseInstanceLock(InstanceLock& lock);

}  // namespace qor
