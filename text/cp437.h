// The PC character set of NFO files: the Unicode code point each byte is drawn as, and the
// byte each Unicode character is drawn with.
#pragma once

#include <array>
#include <cstdint>

namespace qor {

extern const std::array<char32_t, 256> Cp437CodePoints;

// The byte whose glyph draws the character, or '?' for a character the set lacks. The
// control characters and DEL have the glyphs of their own bytes.
uint8_t Cp437ByteOf(char32_t codePoint);

// The glyph a character is drawn with: its own (Cp437ByteOf), else a look-alike where one
// serves (A for À, ' for ’, - for –), else '?'.
uint8_t Cp437GlyphOf(char32_t codePoint);

}  // namespace qor
