/*
 * Writes a file by way of a temporary one and reads a file whole, turning failures into messages
 * with the path and the system's reason.
 */
#include "tools/compose/file_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace qor {

namespace {

std::string Reason(const std::string& path, const char* what) {
    return path + ": " + what + ": " + std::strerror(errno);
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error) {
    // Beside the target, so the rename stays within one directory and swaps the file in one step.
    std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        error = Reason(temporary, "cannot create");
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed even after a short write; fclose flushes the buffer, so a full disk may show up only
    // here.
    bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        // The message is built before std::remove, which may change errno.
        error = Reason(temporary, "cannot write");
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Reason(path, "cannot replace");
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = Reason(path, "cannot open");
        return false;
    }
    bytes.clear();
    uint8_t buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = Reason(path, "cannot read");
        return false;
    }
    return true;
}

}  // namespace qor
