// Reading UTF-8 one character at a time, strictly: overlong forms, surrogates and code points
// past U+10FFFF are malformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qor {

struct Utf8Character {
    char32_t codePoint = 0;  // U+FFFD when malformed
    size_t length = 0;       // bytes taken: the whole character, or 1 when malformed
    bool valid = false;
};

// The character at bytes[0]; size (at least 1) is how many bytes are left.
Utf8Character DecodeUtf8(const uint8_t* bytes, size_t size);

// Appends the character (at most U+10FFFF) to text as UTF-8.
void AppendUtf8(std::string& text, char32_t codePoint);

}  // namespace qor
