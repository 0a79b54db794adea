#include "tools/xmrender/output_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "tools/xmrender/stop_request.h"

namespace qor {

namespace {

// Links followed at most, as the system itself does.
constexpr int LinkLimit = 40;
// Names tried for the moment an unnamed file is linked beside the output it replaces.
constexpr int NameAttempts = 100;
constexpr size_t CopyBlock = 1 << 20;

// "out.wav" gives ".", "/out.wav" gives "/" and "a/b/out.wav" gives "a/b".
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
        // lstat looks at the link itself rather than its target. A failure also ends the walk,
        // since the last name may belong to a file that is yet to be created.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        // The spare bytes matter for links that report a size of 0, as those under /proc do.
        // readlink adds no terminator, so the length it returns bounds the string.
        std::vector<char> target(static_cast<size_t>(info.st_size) + 256);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            error = std::strerror(errno);
            return false;
        }
        const std::string named(target.data(), static_cast<size_t>(length));
        // A link "a/link" naming "b/x.wav" leads to "a/b/x.wav".
        path = named[0] == '/' ? named : FolderOf(path) + "/" + named;
    }
    error = std::strerror(ELOOP);
    return false;
}

// The permissions a newly created file gets: read and write for all, less the umask.
mode_t NewFileMode() {
    // The umask can only be read by setting it, so it is 0 for the whole process until the next
    // call puts it back. A mask of 022 gives mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// True when the folder cannot take a new file for want of permission.
bool Refused(int fault) {
    return fault == EACCES || fault == EPERM || fault == EROFS;
}

// True when the file system has no unnamed files.
bool NoUnnamedFiles(int fault) {
    return fault == EOPNOTSUPP || fault == EISDIR || fault == EINVAL;
}

// An unnamed file in the folder; -1 with errno set when there can be none.
int OpenUnnamed(const std::string& folder) {
    return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// ".NAME.XXXXXX" beside path, the X random.
std::string HiddenName(const std::string& path, std::mt19937& random) {
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string name = FolderOf(path) + "/." + NameOf(path) + ".";
    for (int i = 0; i < 6; ++i) name += Letters[random() % (sizeof Letters - 1)];
    return name;
}

// Gives the unnamed file descriptor the name `path`; errno set on failure.
bool LinkUnnamed(int descriptor, const std::string& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno == EEXIST) return false;
    return ::linkat(descriptor, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0;
}

bool IsInput(const struct stat& file, const FileIdentity& input) {
    return input.known && file.st_dev == input.device && file.st_ino == input.inode;
}

}  // namespace

std::string DescribeWriteFault(int fault) {
    if (fault != EFBIG) return std::strerror(fault);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return "the file is larger than the file system holds";
    return "the file size limit (ulimit -f) of " + std::to_string(limit.rlim_cur) +
           " bytes is reached";
}

FileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    // An unknown identity matches no file in Open.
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
        if (descriptor_ < 0 && errno == EINTR && StopRequested()) {
            error = "stopped";
            return false;
        }
        if (descriptor_ < 0) return Fail(error, errno);
        ownsDescriptor_ = true;
        return true;
    }
    replacing_ = exists;
    mode_ = exists ? existing.st_mode & 07777 : NewFileMode();
    owner_ = existing.st_uid;
    group_ = existing.st_gid;
    return FindFinalPath(path, exists, error) && OpenNewFile(error) && KeepAttributes(error);
}

// The new file in the output's folder: unnamed where the file system has such files, else
// hidden; elsewhere when the folder refuses a new file but the output can be written.
bool OutputFile::OpenNewFile(std::string& error) {
    const std::string folder = FolderOf(finalPath_);
    descriptor_ = OpenUnnamed(folder);
    if (descriptor_ >= 0) {
        kind_ = Kind::Unnamed;
        return true;
    }
    int fault = errno;
    if (NoUnnamedFiles(fault)) {
        const std::string pattern = folder + "/." + NameOf(finalPath_) + ".XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (descriptor_ >= 0) {
            kind_ = Kind::Hidden;
            hiddenPath_ = name.data();
            return true;
        }
        fault = errno;
    }
    if (Refused(fault) && replacing_) return OpenElsewhere(error);
    return Fail(error, fault);
}

// The output, open for writing now (so that a refusal shows before the render), and an
// unnamed file in the temporary folder to render into.
bool OutputFile::OpenElsewhere(std::string& error) {
    finalDescriptor_ = ::open(finalPath_.c_str(), O_WRONLY | O_CLOEXEC);
    if (finalDescriptor_ < 0) return Fail(error, errno);
    const char* folder = std::getenv("TMPDIR");
    descriptor_ = OpenUnnamed(folder != nullptr && *folder != '\0' ? folder : "/tmp");
    if (descriptor_ < 0 && (folder != nullptr && *folder != '\0'))
        descriptor_ = OpenUnnamed("/tmp");
    if (descriptor_ < 0) {
        const int fault = errno;
        ::close(finalDescriptor_);
        finalDescriptor_ = -1;
        return Fail(error, fault);
    }
    kind_ = Kind::CopiedIn;
    return true;
}

// The replaced file's owner, group and mode on the new file, as far as the process may set
// them; a new output gets the mode a created file gets.
bool OutputFile::KeepAttributes(std::string& error) {
    if (kind_ == Kind::CopiedIn) return true;
    auto mode = static_cast<mode_t>(mode_);
    if (replacing_) {
        struct stat made {};
        const auto owner = static_cast<uid_t>(owner_);
        const auto group = static_cast<gid_t>(group_);
        if (::fchown(descriptor_, owner, group) != 0) (void)::fchown(descriptor_, -1, group);
        if (::fstat(descriptor_, &made) != 0) return Fail(error, errno);
        // Permissions meant for one group are not handed to another, nor set-id bits to
        // another owner.
        if (made.st_gid != group) mode &= ~(S_IRWXG | S_ISGID);
        if (made.st_uid != owner) mode &= ~(S_ISUID | S_ISGID);
    }
    if (::fchmod(descriptor_, mode) != 0) return Fail(error, errno);
    return true;
}

void OutputFile::Reserve(uint64_t bytes) {
    if ((kind_ != Kind::Unnamed && kind_ != Kind::CopiedIn) || bytes <= reserved_) return;
    if (::fallocate(descriptor_, 0, 0, static_cast<off_t>(bytes)) == 0) reserved_ = bytes;
}

bool OutputFile::Write(const void* bytes, size_t size, std::string& error) {
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, next, size);
        if (written < 0 && errno == EINTR && !StopRequested()) continue;
        if (written <= 0) {
            error = StopRequested() ? "stopped"
                    : written < 0   ? DescribeWriteFault(errno)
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
    if (kind_ == Kind::Direct) {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (ownsDescriptor_ && ::close(descriptor) != 0) {
            ownsDescriptor_ = false;
            return Fail(error, errno);
        }
        ownsDescriptor_ = false;
        return true;
    }
    if (reserved_ > written_ && ::ftruncate(descriptor_, static_cast<off_t>(written_)) != 0) {
        const int fault = errno;
        Abandon();
        return Fail(error, fault);
    }
    if (StopRequested()) {
        Abandon();
        error = "stopped";
        return false;
    }
    bool placed = false;
    switch (kind_) {
        case Kind::Unnamed:
            placed = LinkIntoPlace(error);
            break;
        case Kind::CopiedIn:
            placed = CopyIntoPlace(error);
            break;
        case Kind::Hidden:
        case Kind::Direct:
            placed = ::close(descriptor_) == 0 || Fail(error, errno);
            descriptor_ = -1;
            placed = placed &&
                     (::rename(hiddenPath_.c_str(), finalPath_.c_str()) == 0 || Fail(error, errno));
            if (placed) hiddenPath_.clear();
            break;
    }
    Abandon();
    if (placed) kind_ = Kind::Direct;
    return placed;
}

// Links the unnamed file in as the output: straight to the name when nothing is there,
// else under a hidden name renamed over the old file, so that it is replaced at once.
bool OutputFile::LinkIntoPlace(std::string& error) {
    if (!replacing_ && LinkUnnamed(descriptor_, finalPath_)) return true;
    if (!replacing_ && errno != EEXIST) return Fail(error, errno);
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::string hidden = HiddenName(finalPath_, random);
        if (!LinkUnnamed(descriptor_, hidden)) {
            if (errno == EEXIST) continue;
            return Fail(error, errno);
        }
        if (::rename(hidden.c_str(), finalPath_.c_str()) == 0) return true;
        const int fault = errno;
        ::unlink(hidden.c_str());
        return Fail(error, fault);
    }
    return Fail(error, EEXIST);
}

// Copies the finished render over the output and cuts the output to its length.
bool OutputFile::CopyIntoPlace(std::string& error) {
    std::vector<uint8_t> block(CopyBlock);
    for (uint64_t offset = 0; offset < written_;) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(CopyBlock, written_ - offset));
        const ssize_t got = ::pread(descriptor_, block.data(), want, static_cast<off_t>(offset));
        if (got <= 0) return Fail(error, got < 0 ? errno : EIO);
        const ssize_t put = ::pwrite(finalDescriptor_, block.data(), static_cast<size_t>(got),
                                     static_cast<off_t>(offset));
        if (put != got) return Fail(error, put < 0 ? errno : ENOSPC);
        offset += static_cast<uint64_t>(got);
    }
    if (::ftruncate(finalDescriptor_, static_cast<off_t>(written_)) != 0) return Fail(error, errno);
    const int descriptor = finalDescriptor_;
    finalDescriptor_ = -1;
    return ::close(descriptor) == 0 || Fail(error, errno);
}

void OutputFile::Abandon() {
    if (descriptor_ >= 0 && (ownsDescriptor_ || kind_ != Kind::Direct)) ::close(descriptor_);
    if (finalDescriptor_ >= 0) ::close(finalDescriptor_);
    descriptor_ = -1;
    finalDescriptor_ = -1;
    ownsDescriptor_ = false;
    if (!hiddenPath_.empty()) ::unlink(hiddenPath_.c_str());
    hiddenPath_.clear();
}

bool OutputFile::Fail(std::string& error, int fault) {
    error = DescribeWriteFault(fault);
    return false;
}

// The file the output replaces, or creates, with every link followed: an existing file by
// its real path, a new one (perhaps named by a link to nothing yet) where the links lead.
bool OutputFile::FindFinalPath(const std::string& path, bool exists, std::string& error) {
    if (!exists) {
        finalPath_ = path;
        return FollowLinks(finalPath_, error);
    }
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return Fail(error, errno);
    finalPath_ = real;
    std::free(real);
    return true;
}

}  // namespace qor
