// The glyphs of one line of text and the columns they stand in: bytes of the PC character set
// are their own glyphs, UTF-8 characters take the glyph of their PC character set byte, and a
// tab moves on to the next multiple of TabColumns without drawing a glyph.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/cp437.h"
#include "text/text_encoding.h"
#include "text/utf8.h"

namespace qor {

constexpr int64_t TabColumns = 8;

// Calls visit(column, glyph) for each glyph of the line's count bytes, from column 0, until
// visit returns false.
template <typename Visit>
void ForEachLineGlyph(const uint8_t* line, size_t count, TextEncoding encoding, Visit&& visit) {
    int64_t column = 0;
    for (size_t at = 0; at < count;) {
        if (line[at] == '\t') {
            column = (column / TabColumns + 1) * TabColumns;
            ++at;
            continue;
        }
        uint8_t glyph = line[at];
        if (encoding == TextEncoding::Utf8 && glyph >= 0x80) {
            const Utf8Character character = DecodeUtf8(line + at, count - at);
            glyph = Cp437ByteOf(character.codePoint);
            at += character.length;
        } else {
            ++at;
        }
        if (!visit(column, glyph)) return;
        ++column;
    }
}

}  // namespace qor
