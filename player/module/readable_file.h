// Whether a tool can read a module file, and if not why, before the loader sees it: a
// missing, unreadable, locked or special file is reported as such rather than as a module
// without a signature.
#pragma once

#include <string>

namespace qor {

// Empty when the file (a UTF-8 path) can be read, else the reason.
std::string CheckReadableFile(const std::string& path);

}  // namespace qor
