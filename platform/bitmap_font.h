// The text font: one 8 x 9 pixel glyph for each byte of the PC character set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qor {

constexpr int CellWidth = 8;
constexpr int CellHeight = 9;

struct BitmapFont {
    // Per byte, per row from the top: bit 7 is the leftmost column.
    std::array<std::array<uint8_t, CellHeight>, 256> glyphs{};
};

// Reads a console font (PSF version 1 or 2, uncompressed) of 8 x 9 glyphs. Each byte gets
// the glyph the font's Unicode table gives its character, or else the glyph of the same
// number. False, leaving font as it was, for any other data.
bool ParseConsoleFont(const uint8_t* bytes, size_t size, BitmapFont& font);

// The same from a file, gzip-compressed or not.
bool LoadConsoleFontFile(const char* path, BitmapFont& font);

}  // namespace qor
