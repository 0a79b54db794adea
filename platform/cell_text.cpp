/*
 * Draws indexed text line by line, doing work only for what the canvas's clip can show.
 * DrawCellText picks the lines between the clip's top and bottom, DrawLine the columns between its
 * sides, and DrawGlyph cuts the remaining glyphs to the exact pixels. Positions are computed in 64
 * bits and narrowed only once they are known to be near the clip.
 */
#include "platform/cell_text.h"

#include <algorithm>

#include "text/line_glyphs.h"

namespace qor {
namespace {

// Draws the glyph's set pixels that fall inside the clip.
void DrawGlyph(Canvas& canvas, const std::array<uint8_t, CellHeight>& glyph, int32_t x, int32_t y,
               Pixel color) {
    const Rect& clip = canvas.clip;
    // A glyph at y = 6 under a clip that starts at 10 begins with its row 4. These bounds are the
    // only check on the pixel writes below, so the clip must lie inside the canvas.
    const int32_t firstRow = std::max(0, clip.top - y);
    const int32_t endRow = std::min(CellHeight, clip.bottom - y);
    const int32_t firstColumn = std::max(0, clip.left - x);
    const int32_t endColumn = std::min(CellWidth, clip.right - x);
    for (int32_t row = firstRow; row < endRow; ++row) {
        const uint8_t bits = glyph[row];
        if (bits == 0) continue;
        Pixel* line = canvas.pixels.data() + static_cast<size_t>(y + row) * canvas.width;
        for (int32_t column = firstColumn; column < endColumn; ++column) {
            if (bits & (0x80 >> column)) line[x + column] = color;
        }
    }
}

// Draws the glyphs of one line that reach into the clip's columns, up to its right edge.
void DrawLine(Canvas& canvas, const BitmapFont& font, const uint8_t* characters, size_t count,
              TextEncoding encoding, int32_t left, int32_t y, Pixel color) {
    const int64_t clipLeft = canvas.clip.left;
    // Rounded up so that a partly visible glyph counts: with left 0 and the clip ending at 20, (20
    // + 7) / 8 = 3 columns, starting at 0, 8 and 16.
    const int64_t clipRight = canvas.clip.right;
    // The first column that starts at or right of the clip's right edge.
    const int64_t endColumn = std::max<int64_t>(0, (clipRight - left + CellWidth - 1) / CellWidth);
    ForEachLineGlyph(characters, count, encoding, endColumn, [&](int64_t column, uint8_t glyph) {
        const int64_t x = left + column * CellWidth;
        if (x + CellWidth > clipLeft) {
            DrawGlyph(canvas, font.glyphs[glyph], static_cast<int32_t>(x), y, color);
        }
        return true;
    });
}

}  // namespace

int32_t MeasureCellText(const TextLines& lines) {
    // The count is limited before multiplying, so the height fits in 32 bits.
    return static_cast<int32_t>(std::min(lines.lineCount, MaxCellTextLines) * CellHeight);
}

void DrawCellText(Canvas& canvas, const BitmapFont& font, const EncodedText& text,
                  const TextLines& lines, int32_t left, int32_t top, Pixel color) {
    const Rect& clip = canvas.clip;
    if (IsEmptyRect(clip) || lines.lineCount == 0) return;
    const int64_t skipped = std::max<int64_t>(0, (int64_t{clip.top} - top) / CellHeight);
    if (static_cast<uint64_t>(skipped) >= lines.lineCount) return;
    size_t line = static_cast<size_t>(skipped);
    for (int64_t y = top + skipped * CellHeight; line < lines.lineCount && y < clip.bottom;
         ++line, y += CellHeight) {
        size_t start = 0;
        size_t end = 0;
        CachedLineBounds(text.bytes, text.size, lines, line, start, end);
        DrawLine(canvas, font, text.bytes + start, end - start, text.encoding, left,
                 static_cast<int32_t>(y), color);
    }
}

}  // namespace qor
