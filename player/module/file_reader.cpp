// Reader over a file given by its path. The file is opened for reading without blocking,
// only when it is a regular file, and only when no other process holds an exclusive lock on
// it; a shared lock is held while it is open. A file that cannot be opened reads as a source
// of 0 bytes.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "player/module/source_reader.h"

namespace qor {

namespace {

constexpr intptr_t NoFile = -1;

int OpenLockedFile(const char* path) {
    if (path == nullptr) return -1;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void FileOpen(ReaderState& state, uintptr_t source) {
    int fd = OpenLockedFile(reinterpret_cast<const char*>(source));
    state.sourceHandle = fd < 0 ? NoFile : fd;
    state.sourceData = nullptr;
    state.sourceSize = 0;
    state.sourcePosition = 0;
}

void FileClose(ReaderState& state) {
    if (state.sourceHandle >= 0) ::close(static_cast<int>(state.sourceHandle));
    state.sourceHandle = NoFile;
}

uint32_t FileRead(ReaderState& state, void* destination, uint32_t count) {
    if (state.sourceHandle < 0) return 0;
    int fd = static_cast<int>(state.sourceHandle);
    auto* bytes = static_cast<uint8_t*>(destination);
    uint32_t delivered = 0;
    while (delivered < count) {
        ssize_t n = ::read(fd, bytes + delivered, count - delivered);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        delivered += static_cast<uint32_t>(n);
    }
    return delivered;
}

// Positions stay within 0..INT32_MAX; past the end of the file is allowed and reads nothing.
int32_t FileSeek(ReaderState& state, int32_t offset, int32_t mode) {
    if (state.sourceHandle < 0) return 0;
    int fd = static_cast<int>(state.sourceHandle);
    int64_t position = offset;
    if (mode != SeekFromStart) {
        off_t current = ::lseek(fd, 0, SEEK_CUR);
        position += current < 0 ? 0 : current;
    }
    if (position < 0) position = 0;
    if (position > INT32_MAX) position = INT32_MAX;
    off_t result = ::lseek(fd, static_cast<off_t>(position), SEEK_SET);
    return result < 0 ? 0 : static_cast<int32_t>(result);
}

}  // namespace

const SourceReader FileReader{FileOpen, FileClose, FileRead, FileSeek};

}  // namespace qor
