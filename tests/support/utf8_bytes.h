// Writing characters as UTF-8 for texts and font files built in code.
#pragma once

#include <cstdint>
#include <vector>

namespace qor {

// Appends the character's UTF-8 bytes: one to three, as far as U+FFFF.
inline void AppendUtf8(std::vector<uint8_t>& bytes, char32_t code) {
    if (code < 0x80) {
        bytes.push_back(static_cast<uint8_t>(code));
    } else if (code < 0x800) {
        bytes.push_back(static_cast<uint8_t>(0xC0 | code >> 6));
        bytes.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
    } else {
        bytes.push_back(static_cast<uint8_t>(0xE0 | code >> 12));
        bytes.push_back(static_cast<uint8_t>(0x80 | ((code >> 6) & 0x3F)));
        bytes.push_back(static_cast<uint8_t>(0x80 | (code & 0x3F)));
    }
}

}  // namespace qor
