/*
 * Makes a display title from the name field of a module file, falling back to the last part of the
 * path when the field is blank or cannot be read in full.
 */
#include "tools/xmplay/song_title.h"

#include <cstdio>

namespace qor {
namespace {

// The header: 17 bytes of signature, then 20 of name.
constexpr long NameOffset = 17;
constexpr size_t NameBytes = 20;

std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string StoredName(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {};
    char name[NameBytes] = {};
    const bool read = std::fseek(file, NameOffset, SEEK_SET) == 0 &&
                      std::fread(name, 1, NameBytes, file) == NameBytes;
    std::fclose(file);
    if (!read) return {};
    std::string text;
    // A zero byte becomes a blank, so zero padding is trimmed below together with padding spaces.
    for (char c : name) text += c >= 0x20 && c < 0x7F ? c : c == '\0' ? ' ' : '?';
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

std::string SongTitle(const std::string& path) {
    std::string name = StoredName(path);
    if (name.empty() || name.find_first_not_of(' ') == std::string::npos) return FileName(path);
    // StoredName trims the end alone, so blanks in front are dropped here.
    const size_t start = name.find_first_not_of(' ');
    return name.substr(start);
}

}  // namespace qor
