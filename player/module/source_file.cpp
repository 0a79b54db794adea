#include "player/module/source_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qor {

// Opened without blocking, so that a FIFO or device is refused rather than waited for.
intptr_t OpenSourceFile(const char* path, int64_t& size) {
    if (path == nullptr) return NoSourceFile;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return NoSourceFile;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > SourceFileLimit ||
        ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return NoSourceFile;
    }
    size = info.st_size;
    return fd;
}

int32_t ReadSourceFile(intptr_t file, int64_t offset, uint8_t* bytes, int64_t size) {
    const int fd = static_cast<int>(file);
    int64_t delivered = 0;
    while (delivered < size) {
        ssize_t n = ::pread(fd, bytes + delivered, static_cast<size_t>(size - delivered),
                            static_cast<off_t>(offset + delivered));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        delivered += n;
    }
    return static_cast<int32_t>(delivered);
}

void CloseSourceFile(intptr_t file) {
    if (file >= 0) ::close(static_cast<int>(file));
}

}  // namespace qor
