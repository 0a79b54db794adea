/*
 * Measures the widest line in a single pass, taking each line's start from the end of the one
 * before instead of looking it up.
 */
#include "text/text_width.h"

#include <algorithm>

#include "text/line_glyphs.h"

namespace qor {

int64_t WidestLineColumns(const EncodedText& text, const TextLines& lines) {
    int64_t widest = 0;
    if (lines.lineCount == 0) return 0;
    size_t start = LineStart(text.bytes, text.size, lines, 0);
    for (size_t line = 0; line < lines.lineCount; ++line) {
        const size_t end = LineEnd(text.bytes, text.size, start);
        ForEachLineGlyph(text.bytes + start, end - start, text.encoding,
                         [&](int64_t column, uint8_t) {
                             widest = std::max(widest, column + 1);
                             return true;
                         });
        start = NextLineStart(text.bytes, text.size, end);
    }
    return widest;
}

}  // namespace qor
