// Where a render goes: standard output, a device or pipe written directly, or a regular file
// written under a hidden temporary name in the folder of the file it replaces, which takes
// that name only when complete. A symbolic link is followed to the file it names, so the
// link stays a link; the module being rendered is never an output.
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
    // True for the temporary file: it can be sized.
    bool IsTemporary() const { return !temporaryPath_.empty(); }

    // Holds blocks for the file's first `bytes` at once (the file grows to that size until
    // Commit cuts it), so that the writes fill space the file system holds already instead
    // of reserving it page by page; only for the temporary file, and only where the file
    // system can (the writes report any shortage themselves).
    void Reserve(uint64_t bytes);

    // Writes all the bytes at the current position; false with error set when that fails
    // or a stop was asked for meanwhile.
    bool Write(const void* bytes, size_t size, std::string& error);

    // Completes the output: a temporary file with space held beyond what Write wrote is cut
    // to that, and the file takes the final name.
    bool Commit(std::string& error);

    // Closes the output; a temporary file is deleted and the file it would have replaced
    // stays as it was.
    void Abandon();

private:
    bool FindFinalPath(const std::string& path, bool exists, std::string& error);
    bool OpenTemporary(std::string& error);

    int descriptor_ = -1;
    bool ownsDescriptor_ = false;
    std::string finalPath_;  // the file the temporary one becomes, links followed
    std::string temporaryPath_;
    uint64_t reserved_ = 0;
    uint64_t written_ = 0;
};

}  // namespace qor
