// Where a render goes: standard output, a device or pipe written directly, or a regular file
// written as a new file that takes the output's name only when complete, so that a stopped
// or failed render leaves the file it would replace as it was.
//
// The new file is unnamed (O_TMPFILE) in the output's folder and linked into place at the
// end, so that even SIGKILL leaves nothing behind; where the file system does not have such
// files, it is a hidden file beside the output (".NAME.XXXXXX"), removed on any stop the
// process sees. It takes the mode of the file it replaces, and its owner and group where the
// process may set them (the group's permissions are dropped when the group cannot be kept).
// Replacing gives the name a new file: other hard links to the old one keep the old content.
// Where the folder takes no new file but the existing output can be written, the render goes
// to an unnamed file in the temporary folder and is copied over the output once complete;
// the output keeps its mode, owner and links then.
//
// A symbolic link is followed to the file it names, so the link stays a link; the module
// being rendered is never an output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qor {

// The identity of a file (device and inode; on Windows volume and file index), to recognise
// it under any path.
struct FileIdentity {
    bool known = false;
    uint64_t device = 0;
    uint64_t inode = 0;
};

// The identity of the file at path (following links), or an unknown one.
FileIdentity IdentityOf(const std::string& path);

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // abandons an output that was not committed

    // Opens the output for path ("-": standard output). False with error set when it
    // cannot be written, or when it is the file `input` names.
    bool Open(const std::string& path, const FileIdentity& input, std::string& error);

    int descriptor() const { return descriptor_; }
    // True for a new file that becomes the output at the end: it can be sized.
    bool IsTemporary() const { return kind_ != Kind::Direct; }

    // Holds blocks for the file's first `bytes` at once (the file grows to that size until
    // Commit cuts it), so that the writes fill space the file system holds already instead
    // of reserving it page by page; only for an unnamed file, which nothing can outlive, and
    // only where the file system can (the writes report any shortage themselves).
    void Reserve(uint64_t bytes);

    // Writes all the bytes at the current position; false with error set when that fails
    // or a stop was asked for meanwhile.
    bool Write(const void* bytes, size_t size, std::string& error);

    // Completes the output: space held beyond what Write wrote is cut, and the new file
    // takes the final name (or is copied over the output).
    bool Commit(std::string& error);

    // Closes the output; a new file is deleted and the file it would have replaced stays as
    // it was.
    void Abandon();

private:
    enum class Kind {
        Direct,    // standard output, a device or a pipe
        Unnamed,   // an unnamed file in the output's folder, linked into place
        Hidden,    // a hidden file beside the output, renamed into place
        CopiedIn,  // an unnamed file elsewhere, copied over the output
    };

    bool FindFinalPath(const std::string& path, bool exists, std::string& error);
    bool OpenNewFile(std::string& error);
    bool OpenElsewhere(std::string& error);
    bool KeepAttributes(std::string& error);
    bool LinkIntoPlace(std::string& error);
    bool CopyIntoPlace(std::string& error);
    bool Fail(std::string& error, int fault);

    Kind kind_ = Kind::Direct;
    int descriptor_ = -1;
    bool ownsDescriptor_ = false;
    int finalDescriptor_ = -1;  // CopiedIn: the output, open for writing
    std::string finalPath_;     // the file the new one becomes, links followed
    std::string hiddenPath_;    // Hidden: its name
    bool replacing_ = false;    // an output exists: its mode, owner and group are kept
    uint32_t mode_ = 0;         // permission bits
    uint32_t owner_ = 0;
    uint32_t group_ = 0;
    uint64_t reserved_ = 0;
    uint64_t written_ = 0;
};

// The reason for a failed write: the system's, or for EFBIG the file size limit with its
// value ("the file size limit (ulimit -f) of 102400 bytes is reached").
std::string DescribeWriteFault(int fault);

}  // namespace qor
