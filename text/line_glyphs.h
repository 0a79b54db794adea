// The glyphs of one line of text and the columns they stand in: bytes of the PC character set
// are their own glyphs, UTF-8 and Latin-1 characters take the glyph of their PC character set
// byte (or a look-alike), and a tab moves on to the next multiple of TabColumns without
// drawing a glyph. UTF-16 is read as UTF-8 made from it (Utf8FromUtf16).
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/cp437.h"
#include "text/text_encoding.h"
#include "text/utf8.h"

namespace qor {

constexpr int64_t TabColumns = 8;

// Calls visit(column, glyph) for each glyph of the line's count bytes, from column 0, until
// visit returns false or the column reaches endColumn (a run of tabs stops there too).
template <typename Visit>
void ForEachLineGlyph(const uint8_t* line, size_t count, TextEncoding encoding, int64_t endColumn,
                      Visit&& visit) {
    int64_t column = 0;
    for (size_t at = 0; at < count && column < endColumn;) {
        if (line[at] == '\t') {
            column = (column / TabColumns + 1) * TabColumns;
            ++at;
            continue;
        }
        uint8_t glyph = line[at];
        if (encoding == TextEncoding::Utf8 && glyph >= 0x80) {
            const Utf8Character character = DecodeUtf8(line + at, count - at);
            glyph = Cp437GlyphOf(character.codePoint);
            at += character.length;
        } else {
            if (encoding == TextEncoding::Latin1 && glyph >= 0x80) glyph = Cp437GlyphOf(glyph);
            ++at;
        }
        if (!visit(column, glyph)) return;
        ++column;
    }
}

// Every glyph of the line, however long.
template <typename Visit>
void ForEachLineGlyph(const uint8_t* line, size_t count, TextEncoding encoding, Visit&& visit) {
    ForEachLineGlyph(line, count, encoding, INT64_MAX, visit);
}

}  // namespace qor
