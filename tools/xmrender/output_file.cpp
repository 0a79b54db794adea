#include "tools/xmrender/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/xmrender/stop_request.h"

namespace qor {

namespace {

// Links followed at most, as the system itself does.
constexpr int LinkLimit = 40;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with every symbolic link at its end replaced by what it names (a relative
// target counts from the link's folder); the file at the end need not exist. False with
// error set for a loop of links.
bool FollowLinks(std::string& path, std::string& error) {
    for (int hop = 0; hop < LinkLimit; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        std::vector<char> target(static_cast<size_t>(info.st_size) + 256);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            error = std::strerror(errno);
            return false;
        }
        const std::string named(target.data(), static_cast<size_t>(length));
        path = named[0] == '/' ? named : FolderOf(path) + "/" + named;
    }
    error = std::strerror(ELOOP);
    return false;
}

bool IsInput(const struct stat& file, const FileIdentity& input) {
    return input.known && file.st_dev == input.device && file.st_ino == input.inode;
}

// The permissions a newly created file gets: read and write for all, less the umask.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return {};
    return {true, info.st_dev, info.st_ino};
}

OutputFile::~OutputFile() {
    Abandon();
}

bool OutputFile::Open(const std::string& path, const FileIdentity& input, std::string& error) {
    struct stat existing {};
    if (path == "-") {
        if (::fstat(STDOUT_FILENO, &existing) == 0 && IsInput(existing, input)) {
            error = "is the module being rendered; it is left as it is";
            return false;
        }
        descriptor_ = STDOUT_FILENO;
        return true;
    }
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && IsInput(existing, input)) {
        error = "is the module being rendered; it is left as it is";
        return false;
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        error = "is a directory";
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        // A pipe blocks here until it has a reader; a stop signal ends the wait.
        descriptor_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor_ < 0) {
            error = errno == EINTR && StopRequested() ? "stopped" : std::strerror(errno);
            return false;
        }
        ownsDescriptor_ = true;
        return true;
    }
    return FindFinalPath(path, exists, error) && OpenTemporary(error);
}

void OutputFile::Reserve(uint64_t bytes) {
    if (!IsTemporary() || bytes <= reserved_) return;
    if (::fallocate(descriptor_, 0, 0, static_cast<off_t>(bytes)) == 0) reserved_ = bytes;
}

bool OutputFile::Write(const void* bytes, size_t size, std::string& error) {
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, next, size);
        if (written < 0 && errno == EINTR && !StopRequested()) continue;
        if (written <= 0) {
            error = StopRequested() ? "stopped"
                    : written < 0   ? std::strerror(errno)
                                    : "nothing could be written";
            return false;
        }
        next += written;
        size -= static_cast<size_t>(written);
        written_ += static_cast<uint64_t>(written);
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    const bool temporary = IsTemporary();
    if (temporary && reserved_ > written_ &&
        ::ftruncate(descriptor_, static_cast<off_t>(written_)) != 0) {
        error = std::strerror(errno);
        Abandon();
        return false;
    }
    const int descriptor = descriptor_;
    const bool owned = ownsDescriptor_ || temporary;
    descriptor_ = -1;
    ownsDescriptor_ = false;
    if (owned && ::close(descriptor) != 0) {
        error = std::strerror(errno);
        Abandon();
        return false;
    }
    if (!temporary) return true;
    if (StopRequested()) {
        error = "stopped";
        Abandon();
        return false;
    }
    if (::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0) {
        error = std::strerror(errno);
        Abandon();
        return false;
    }
    temporaryPath_.clear();
    return true;
}

void OutputFile::Abandon() {
    if (descriptor_ >= 0 && (ownsDescriptor_ || IsTemporary())) ::close(descriptor_);
    descriptor_ = -1;
    ownsDescriptor_ = false;
    if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}

// The file the output replaces, or creates, with every link followed: an existing file by
// its real path, a new one (perhaps named by a link to nothing yet) where the links lead.
bool OutputFile::FindFinalPath(const std::string& path, bool exists, std::string& error) {
    if (!exists) {
        finalPath_ = path;
        return FollowLinks(finalPath_, error);
    }
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    finalPath_ = real;
    std::free(real);
    return true;
}

bool OutputFile::OpenTemporary(std::string& error) {
    const std::string pattern = FolderOf(finalPath_) + "/." + NameOf(finalPath_) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    temporaryPath_ = name.data();
    if (::fchmod(descriptor_, NewFileMode()) != 0) {
        error = std::strerror(errno);
        Abandon();
        return false;
    }
    return true;
}

}  // namespace qor
