// How a text file's bytes are read: as the PC character set byte by byte, or as UTF-8 whose
// characters are drawn with their PC character set glyphs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qor {

enum class TextEncoding { Cp437, Utf8 };

struct EncodedText {
    const uint8_t* bytes = nullptr;  // without the byte-order mark
    size_t size = 0;
    TextEncoding encoding = TextEncoding::Cp437;
};

// UTF-8 when the text starts with the UTF-8 byte-order mark (left out of the result), or when
// it is valid UTF-8 holding at least one character of more than one byte; else the PC
// character set.
EncodedText ReadTextEncoding(const uint8_t* bytes, size_t size);

}  // namespace qor
