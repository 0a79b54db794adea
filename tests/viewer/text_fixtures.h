// Texts for the viewer's tests, built in code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/utf8_bytes.h"
#include "text/cp437.h"

namespace qor::testing {

inline std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// count lines of varied length (0 to 90 characters, some longer than the text area is
// wide), ended in turn by CR LF, LF and CR, with bytes from the whole character set.
inline std::vector<uint8_t> VariedLines(int count) {
    std::vector<uint8_t> text;
    static const char* const breaks[] = {"\r\n", "\n", "\r"};
    for (int line = 0; line < count; ++line) {
        const int length = (line * 37) % 91;
        for (int column = 0; column < length; ++column) {
            uint8_t byte = static_cast<uint8_t>((line * 7 + column * 13) & 0xFF);
            if (byte == '\r' || byte == '\n') byte = '&';
            text.push_back(byte);
        }
        for (const char* end = breaks[line % 3]; *end != '\0'; ++end) text.push_back(*end);
    }
    return text;
}

// The same text in UTF-8: each byte as the character the PC character set draws it as, but
// for the line breaks and the tab.
inline std::vector<uint8_t> Utf8FromCp437(const std::vector<uint8_t>& text) {
    std::vector<uint8_t> utf8;
    for (const uint8_t byte : text) {
        AppendUtf8(utf8,
                   byte == '\r' || byte == '\n' || byte == '\t' ? byte : Cp437CodePoints[byte]);
    }
    return utf8;
}

}  // namespace qor::testing
