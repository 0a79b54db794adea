// The output on Windows, through the C runtime's descriptors over the system's files: a
// regular file is written under a hidden temporary name beside it and moved over it when
// complete; standard output, devices and pipes are written directly, in binary mode.
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "tools/xmrender/output_file.h"
#include "tools/xmrender/stop_request.h"
#include "utf/wide_text.h"

namespace qor {

namespace {

// Temporary names tried before giving up.
constexpr int NameAttempts = 100;

// The root's slash is kept: "/song.wav" gives "/", "music/song.wav" gives "music", and a bare
// "song.wav" gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsDiskFile(int descriptor) {
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    return file != INVALID_HANDLE_VALUE && GetFileType(file) == FILE_TYPE_DISK;
}

// FormatMessageA returns 0 when it has no text for the code, so the message stays empty and the
// number is given instead, such as "error 5".
std::string SystemError(DWORD error) {
    char text[256] = {};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), text, sizeof text, nullptr);
    std::string message(text, length);
    // System messages end in a period and a line break, which would split the one-line report they
    // are put into.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(error) : message;
}

// A failed query gives an identity with known false, which IsInput matches with nothing. The index
// comes in two halves: high 1 and low 2 make 4294967298.
FileIdentity IdentityOfHandle(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return {};
    return {true, info.dwVolumeSerialNumber,
            (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// Both sides must be known: two failed queries both hold zeros and would otherwise pass for the
// same file.
bool IsInput(const FileIdentity& file, const FileIdentity& input) {
    return file.known && input.known && file.device == input.device && file.inode == input.inode;
}

}  // namespace

FileIdentity IdentityOf(const std::string& path) {
    // Access 0 asks for neither reading nor writing, so the query gets along with programs that
    // have the file open. FILE_FLAG_BACKUP_SEMANTICS is what lets a directory be opened too.
    const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    const FileIdentity identity = IdentityOfHandle(file);
    CloseHandle(file);
    return identity;
}

OutputFile::~OutputFile() {
    Abandon();
}

bool OutputFile::Open(const std::string& path, const FileIdentity& input, std::string& error) {
    if (path == "-") {
        // Standard output may be redirected to a file, so its handle is compared with the module
        // as a path would be.
        const HANDLE output = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
        if (IsInput(IdentityOfHandle(output), input)) {
            error = "is the module being rendered; it is left as it is";
            return false;
        }
        descriptor_ = _fileno(stdout);
        // In text mode the runtime would write each 0x0A byte of the samples as 0x0D 0x0A.
        _setmode(descriptor_, _O_BINARY);
        return true;
    }
    const std::wstring wide = WideFromUtf8(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    const FileIdentity existing = exists ? IdentityOf(path) : FileIdentity{};
    if (IsInput(existing, input)) {
        error = "is the module being rendered; it is left as it is";
        return false;
    }
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        error = "is a directory";
        return false;
    }
    // A device or pipe (NUL, \\.\pipe\...) is written directly.
    if (!exists || !existing.known) {
        // Without _O_CREAT and _O_TRUNC this probe neither makes a missing file nor empties an
        // existing one. A disk file is closed again and takes the path through a new file; a
        // failed open goes there too, and OpenNewFile reports any fault.
        const int direct = _wopen(wide.c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
        if (direct >= 0 && !IsDiskFile(direct)) {
            descriptor_ = direct;
            ownsDescriptor_ = true;
            return true;
        }
        if (direct >= 0) _close(direct);
    }
    return FindFinalPath(path, exists, error) && OpenNewFile(error);
}

// The reservation only grows, and a refusal is ignored: reserved_ then keeps its value and the
// writes go on without it.
void OutputFile::Reserve(uint64_t bytes) {
    if (!IsTemporary() || bytes <= reserved_) return;
    const HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_));
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(bytes);
    if (SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation)) {
        reserved_ = bytes;
    }
}

bool OutputFile::Write(const void* bytes, size_t size, std::string& error) {
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        // _write returns an int, so a chunk is held to 1 GiB, whose count fits; 3 GiB take three
        // rounds. It also bounds how much is written between two looks at StopRequested.
        const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
        const int written = _write(descriptor_, next, chunk);
        // A result of 0 has to end the loop, since size would never shrink. A stop takes
        // precedence over the write's own fault in the message.
        if (written <= 0 || StopRequested()) {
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

// Reserved space is not part of the file's length on Windows; the temporary file is moved
// over the old one in one step, which keeps the old one whole until then.
bool OutputFile::Commit(std::string& error) {
    // OpenNewFile leaves ownsDescriptor_ false, so the kind also decides whether to close;
    // standard output is neither and stays open.
    const bool temporary = IsTemporary();
    const int descriptor = descriptor_;
    const bool owned = ownsDescriptor_ || temporary;
    // Forgotten before the close, so that Abandon, on the failure path or from the destructor,
    // cannot close the same number twice.
    descriptor_ = -1;
    ownsDescriptor_ = false;
    // The close comes before the move because the runtime opens files without delete sharing, and
    // Windows refuses to rename such a file while it is open.
    if (owned && _close(descriptor) != 0) {
        error = std::strerror(errno);
        Abandon();
        return false;
    }
    if (!temporary) return true;
    // The last point where a stop still keeps the old file; once the move succeeds the output
    // counts as complete.
    if (StopRequested()) {
        error = "stopped";
        Abandon();
        return false;
    }
    if (!MoveFileExW(WideFromUtf8(hiddenPath_).c_str(), WideFromUtf8(finalPath_).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // The error is read before Abandon, whose own system calls may overwrite it.
        error = SystemError(GetLastError());
        Abandon();
        return false;
    }
    // With the name cleared, the destructor's Abandon finds nothing to delete.
    hiddenPath_.clear();
    kind_ = Kind::Direct;
    return true;
}

// Can be called again at no cost, as each step resets what it tests. The descriptor is closed
// before the unlink, since Windows does not delete a file held open without delete sharing.
void OutputFile::Abandon() {
    if (descriptor_ >= 0 && (ownsDescriptor_ || IsTemporary())) _close(descriptor_);
    descriptor_ = -1;
    ownsDescriptor_ = false;
    if (!hiddenPath_.empty()) _wunlink(WideFromUtf8(hiddenPath_).c_str());
    hiddenPath_.clear();
}

// Windows' links are left to the system: the output replaces the file the path names.
bool OutputFile::FindFinalPath(const std::string& path, bool, std::string&) {
    finalPath_ = path;
    return true;
}

// A new file, named with a leading dot, beside the final one, never one that exists already.
bool OutputFile::OpenNewFile(std::string& error) {
    const std::string stem = FolderOf(finalPath_) + "/." + NameOf(finalPath_) + ".";
    // Process id and uptime make clashes between runs unlikely; attempts then count up from there,
    // 999999 being followed by 0. For "out/song.wav" a name looks like "out/.song.wav.123456".
    const unsigned long long seed =
        (static_cast<unsigned long long>(GetCurrentProcessId()) << 32) ^ GetTickCount64();
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::string name = stem + std::to_string((seed + attempt) % 1000000);
        const std::wstring wide = WideFromUtf8(name);
        // _O_EXCL makes an existing name fail with EEXIST instead of opening it. _SH_DENYWR lets
        // others read the file meanwhile but not write to it.
        const int descriptor =
            _wsopen(wide.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                    _SH_DENYWR, _S_IREAD | _S_IWRITE);
        if (descriptor >= 0) {
            descriptor_ = descriptor;
            hiddenPath_ = name;
            kind_ = Kind::Hidden;
            return true;
        }
        // Only a taken name is worth another try; a missing folder or denied access would fail the
        // same way for each name.
        if (errno != EEXIST) break;
    }
    error = std::strerror(errno);
    return false;
}

}  // namespace qor
