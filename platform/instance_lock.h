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

// The folder of the user's own that a lock's companion files (a socket) go in: the folder
// of InstanceLockPath when it belongs to this user and no one else may enter it, else a
// folder of the user's created with mode 0700 in the temporary folder. Empty when neither
// can be had.
std::string PrivateRuntimeFolder();

// Takes the lock without waiting. The file is opened without following links and only when
// it belongs to this user. The holder's process id is written into it.
InstanceLockResult AcquireInstanceLock(std::string_view name, InstanceLock& lock);

// The process id the holder of name's lock wrote into it; 0 when there is none to be read.
long InstanceLockHolder(std::string_view name);

// Gives the lock up (the end of the process does the same).
void ReleaseInstanceLock(InstanceLock& lock);

}  // namespace qor
