// Reader over a file given by its path. The file is opened for reading without blocking,
// only when it is a regular file of at most 512 MB, and only when no other process holds an
// exclusive lock on it; a shared lock is held while it is open. A file that cannot be opened
// reads as a source of 0 bytes.
#include "player/module/file_reader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace qor {

namespace {

constexpr intptr_t NoFile = -1;
// Larger files cannot hold a module the loader accepts; they are refused unread.
constexpr off_t FileSizeLimit = 512 << 20;

int OpenLockedFile(const char* path, off_t& size) {
    if (path == nullptr) return -1;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > FileSizeLimit ||
        ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    size = info.st_size;
    return fd;
}

// Reads up to size bytes from the start of the file; returns the count read.
int32_t ReadWhole(int fd, uint8_t* bytes, off_t size) {
    off_t delivered = 0;
    while (delivered < size) {
        ssize_t n =
            ::pread(fd, bytes + delivered, static_cast<size_t>(size - delivered), delivered);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        delivered += n;
    }
    return static_cast<int32_t>(delivered);
}

// The whole file is read into memory at open, so that the loader's many small reads cost no
// system calls; the file stays open (and locked) until close.
void FileOpen(ReaderState& state, uintptr_t source) {
    state.sourceHandle = NoFile;
    state.sourceData = nullptr;
    state.sourceSize = 0;
    state.sourcePosition = 0;
    off_t size = 0;
    int fd = OpenLockedFile(reinterpret_cast<const char*>(source), size);
    if (fd < 0) return;
    state.sourceHandle = fd;
    auto* bytes = new (std::nothrow) uint8_t[size > 0 ? size : 1];
    if (bytes == nullptr) return;
    state.sourceData = bytes;
    state.sourceSize = ReadWhole(fd, bytes, size);
}

void FileClose(ReaderState& state) {
    delete[] state.sourceData;
    state.sourceData = nullptr;
    state.sourceSize = 0;
    if (state.sourceHandle >= 0) ::close(static_cast<int>(state.sourceHandle));
    state.sourceHandle = NoFile;
}

// The position may stand past the end of the file; a read there delivers nothing.
uint32_t FileRead(ReaderState& state, void* destination, uint32_t count) {
    if (state.sourceData == nullptr || state.sourcePosition >= state.sourceSize) return 0;
    const uint32_t left = static_cast<uint32_t>(state.sourceSize - state.sourcePosition);
    const uint32_t n = count < left ? count : left;
    std::memcpy(destination, state.sourceData + state.sourcePosition, n);
    state.sourcePosition += static_cast<int32_t>(n);
    return n;
}

// Positions stay within 0..INT32_MAX.
int32_t FileSeek(ReaderState& state, int32_t offset, int32_t mode) {
    if (state.sourceHandle < 0) return 0;
    int64_t position = offset;
    if (mode != SeekFromStart) position += state.sourcePosition;
    if (position < 0) position = 0;
    if (position > INT32_MAX) position = INT32_MAX;
    state.sourcePosition = static_cast<int32_t>(position);
    return state.sourcePosition;
}

}  // namespace

const SourceReader FileReader{FileOpen, FileClose, FileRead, FileSeek};

}  // namespace qor
