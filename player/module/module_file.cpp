// Loading a module with a reason: the file is checked before it is loaded, so that a missing,
// unreadable or locked file is reported as such rather than as a module without a signature.
#include "player/module/module_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "player/module/file_reader.h"

namespace qor {

namespace {

// Empty when the file can be read, else the reason.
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
    else if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        reason = errno == EWOULDBLOCK ? "locked by another process" : std::strerror(errno);
    ::close(fd);
    return reason;
}

}  // namespace

ModulePtr LoadModuleThrough(const SourceReader& operations, intptr_t handle, uintptr_t source,
                            std::string& error, LoadReport& report) {
    ActiveReader reader{operations, {}};
    reader.state.sourceHandle = handle;
    reader.operations.open(reader.state, source);
    ModulePtr module(new Module{});
    bool loaded = LoadModuleWithReport(*module, reader, report);
    reader.operations.close(reader.state);
    if (loaded) return module;
    error = DescribeLoadFailure(report.failure);
    return nullptr;
}

ModulePtr LoadModuleFile(const std::string& path, std::string& error, LoadReport* report) {
    LoadReport ignored;
    LoadReport& filled = report != nullptr ? *report : ignored;
    error = CheckReadableFile(path);
    if (!error.empty()) return nullptr;
    return LoadModuleThrough(FileReader, 0, reinterpret_cast<uintptr_t>(path.c_str()), error,
                             filled);
}

}  // namespace qor
