#include "player/module/readable_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qor {

std::string CheckReadableFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    struct stat info {};
    std::string reason;
    if (::fstat(fd, &info) != 0)
        reason = std::strerror(errno);
    else if (S_ISDIR(info.st_mode))
        reason = "is a directory";
    else if (!S_ISREG(info.st_mode))
        reason = "not a regular file";
    else if (!OversizedFileReason(info.st_size).empty())
        reason = OversizedFileReason(info.st_size);
    else if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        reason = errno == EWOULDBLOCK ? "locked by another process" : std::strerror(errno);
    ::close(fd);
    return reason;
}

}  // namespace qor
