// Writing a generated file whole or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// Writes bytes to a temporary file beside path and renames it over path, so that a failed
// write leaves any earlier file untouched. On failure returns false and sets error.
bool WriteFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes,
                        std::string& error);

// Reads a whole file; on failure returns false and sets error.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace qor
