// Multi-line text in the 8 x 9 cell font: left-aligned, lines one cell apart, glyphs drawn in
// one colour on a transparent background, not clipped to any box but the canvas's clip.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bitmap_font.h"
#include "platform/canvas.h"
#include "platform/text_lines.h"

namespace qor {

// Lines beyond this many are left out, so that a text's height and position stay far inside
// 32-bit coordinates.
constexpr size_t MaxCellTextLines = (INT32_MAX / 2) / CellHeight;

// Height in pixels of the indexed text.
int32_t MeasureCellText(const TextLines& lines);

// Draws text with its top-left corner at (left, top). Only the lines and characters that
// reach into the clip are visited.
void DrawCellText(Canvas& canvas, const BitmapFont& font, const uint8_t* text, size_t size,
                  const TextLines& lines, int32_t left, int32_t top, Pixel color);

}  // namespace qor
