/*
 * Guards against a second running copy with a non-blocking flock on a per-user file whose name is
 * derived from the given one. The open descriptor is the lock: it stays in the caller's
 * InstanceLock, and closing it lets go. The file itself is left on disk, so its existence alone
 * does not mean that a copy is running.
 */
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qor {
namespace {

// Leaves room for the user id prefix and the suffix within the usual 255-byte limit on file names.
constexpr size_t MaxNameBytes = 200;

// Replacing '/' keeps the name a single path component.
char SafeFileNameByte(char byte) {
    const bool letterOrDigit = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                               (byte >= '0' && byte <= '9');
    return letterOrDigit || byte == '.' || byte == '-' || byte == '=' ? byte : '_';
}

std::string SafeFileName(std::string_view name) {
    std::string fileName;
    for (const char byte : name.substr(0, MaxNameBytes)) fileName += SafeFileNameByte(byte);
    return fileName + ".lock";
}

bool OwnedRegularFile(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == getuid();
}

}  // namespace

std::string InstanceLockPath(std::string_view name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        return std::string(runtime) + "/" + SafeFileName(name);
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::string folder = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    // The temporary folder is shared between users, so the id keeps their lock names apart.
    return folder + "/" + std::to_string(getuid()) + "-" + SafeFileName(name);
}

InstanceLockResult AcquireInstanceLock(std::string_view name, InstanceLock& lock) {
    const std::string path = InstanceLockPath(name);
    const int descriptor =
        open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (descriptor < 0) return InstanceLockResult::Unavailable;
    if (!OwnedRegularFile(descriptor)) {
        close(descriptor);
        return InstanceLockResult::Unavailable;
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close, which may change it.
        const bool held = errno == EWOULDBLOCK;
        close(descriptor);
        return held ? InstanceLockResult::AlreadyRunning : InstanceLockResult::Unavailable;
    }
    lock.descriptor = descriptor;
    return InstanceLockResult::Acquired;
}

void ReleaseInstanceLock(InstanceLock& lock) {
    if (lock.descriptor >= 0) close(lock.descriptor);
    lock.descriptor = -1;
}

}  // namespace qor
