// The PC character set's line art drawn by rule into 8 x 9 cells: the single and double box
// lines (0xB3 to 0xDA), which reach the cell's edges at the same rows and columns so that
// neighbouring cells join, the three shades (0xB0 to 0xB2) and the block halves (0xDB to
// 0xDF). For cell fonts made from a font whose own box glyphs do not fill the cell.
#pragma once

#include <cstdint>

#include "platform/bitmap_font.h"

namespace qor {

// True for the bytes DrawLineArtGlyphs draws.
bool IsLineArtByte(uint8_t byte);

// Replaces the line-art bytes' glyphs in font.
void DrawLineArtGlyphs(BitmapFont& font);

}  // namespace qor
