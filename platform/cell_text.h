// Multi-line text in the 8 x 9 cell font: left-aligned, lines one cell apart, tabs stopping
// every 8 cells, glyphs drawn in one colour on a transparent background, not clipped to any
// box but the canvas's clip.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bitmap_font.h"
#include "platform/canvas.h"
#include "text/text_encoding.h"
#include "text/text_lines.h"

namespace qor {

// Lines beyond this many are left out, so that a text's height and position stay far inside
// 32-bit coordinates.
constexpr size_t MaxCellTextLines = (INT32_MAX / 2) / CellHeight;

// Height in pixels of the indexed text.
int32_t MeasureCellText(const TextLines& lines);

// Draws text (its lines indexed from text.bytes) with its top-left corner at (left, top).
// Only the lines that reach into the clip are visited, and of each only the characters up to
// the clip's right edge (a run of tabs stops there too); the lines' starts come from the
// index's cache, so that a paint costs what the clip shows, however long the lines are.
void DrawCellText(Canvas& canvas, const BitmapFont& font, const EncodedText& text,
                  const TextLines& lines, int32_t left, int32_t top, Pixel color);

}  // namespace qor
