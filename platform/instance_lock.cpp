/*
 * Turns a name into the path of a lock file, opens that file and takes a flock on it without
 * waiting; the open descriptor is the lock and stays in InstanceLock. Taking the lock and asking
 * for its holder both go through InstanceLockPath, so they meet at one file while the name and the
 * environment agree. The pid in the file is information only: the flock alone decides which copy
 * runs.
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

// Common file systems allow 255 bytes in a file name; 200 leaves room for the user id in front and
// ".lock" behind.
constexpr size_t MaxNameBytes = 200;

// A '/' becomes '_' too, so the name cannot point into another folder: "a/b c" gives "a_b_c". Each
// byte of a UTF-8 sequence is replaced on its own.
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

// Asks about the open descriptor, not the path, so the file checked is the very file that gets
// locked.
bool OwnedRegularFile(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == getuid();
}

// A folder, not a link, of this user's that no one else may read, enter or write.
bool IsPrivateFolder(const std::string& path) {
    // lstat does not follow a link, so a link to a folder fails the S_ISDIR test. Mode 0700
    // passes; 0750 leaves 050 under the mask and fails.
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == getuid() && (status.st_mode & 077) == 0;
}

const char* RuntimeFolder() {
    // An empty or relative value counts as unset, since a relative one would change meaning with
    // the current folder.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && runtime[0] == '/' ? runtime : nullptr;
}

std::string TemporaryFolder() {
    const char* temporary = std::getenv("TMPDIR");
    return temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
}

void WriteHolder(int descriptor) {
    const std::string pid = std::to_string(getpid()) + "\n";
    // Emptied first, so that nothing of an earlier holder's longer pid remains. A failure here is
    // ignored because the lock holds without the pid.
    if (ftruncate(descriptor, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(descriptor, pid.data(), pid.size(), 0);
    }
}

}  // namespace

std::string InstanceLockPath(std::string_view name) {
    const char* runtime = RuntimeFolder();
    if (runtime != nullptr) return std::string(runtime) + "/" + SafeFileName(name);
    return TemporaryFolder() + "/" + std::to_string(getuid()) + "-" + SafeFileName(name);
}

std::string PrivateRuntimeFolder() {
    const char* runtime = RuntimeFolder();
    if (runtime != nullptr && IsPrivateFolder(runtime)) return runtime;
    const std::string folder = TemporaryFolder() + "/" + std::to_string(getuid()) + "-runtime";
    // A folder that already exists is fine at this step; the check below decides whether it may be
    // used.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(folder) ? folder : std::string();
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
        // Read before close, which may change errno.
        const bool held = errno == EWOULDBLOCK;
        close(descriptor);
        return held ? InstanceLockResult::AlreadyRunning : InstanceLockResult::Unavailable;
    }
    lock.descriptor = descriptor;
    // Written only once the lock is held, so a copy that loses the race leaves the holder's pid
    // alone.
    WriteHolder(descriptor);
    return InstanceLockResult::Acquired;
}

long InstanceLockHolder(std::string_view name) {
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO.
    const int descriptor =
        open(InstanceLockPath(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return 0;
    // At most 23 bytes are read, so a zero byte always ends the text for strtol.
    char text[24] = {};
    const ssize_t got = pread(descriptor, text, sizeof text - 1, 0);
    close(descriptor);
    if (got <= 0) return 0;
    const long pid = std::strtol(text, nullptr, 10);
    return pid > 0 ? pid : 0;
}

void ReleaseInstanceLock(InstanceLock& lock) {
    // Closing drops the flock; the file itself stays for the next start. Setting -1 makes a second
    // release do nothing.
    if (lock.descriptor >= 0) close(lock.descriptor);
    lock.descriptor = -1;
}

}  // namespace qor
