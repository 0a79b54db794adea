// Whether a tool can read a module file, and if not why, before the loader sees it: a
// missing, unreadable, locked or special file is reported as such rather than as a module
// without a signature.
#pragma once

#include <cstdint>
#include <string>

#include "player/module/source_file.h"

namespace qor {

// Empty when the file (a UTF-8 path) can be read, else the reason: also for a file larger
// than any module the loader accepts (SourceFileLimit).
std::string CheckReadableFile(const std::string& path);

// The reason given for a file of `size` bytes when that is over SourceFileLimit, else empty.
inline std::string OversizedFileReason(int64_t size) {
    if (size <= SourceFileLimit) return {};
    return "too large: " + std::to_string(size) + " bytes, more than the " +
           std::to_string(SourceFileLimit >> 20) + " MB a module file may have";
}

}  // namespace qor
