/*
 * Reads PSF console fonts into a BitmapFont indexed by CP437 byte. LoadConsoleFontFile unpacks the
 * file and passes it to ParseConsoleFont, which lets one of the two layout readers check the
 * header and locate the glyphs and the Unicode table. The matching table reader then fills
 * glyphOf, which decides the glyph copied for each byte. The layout readers prove that the glyph
 * area lies within the data, and the copying relies on it.
 */
#include "platform/bitmap_font.h"

#include <zlib.h>

#include <vector>

#include "text/cp437.h"
#include "text/utf8.h"

namespace qor {
namespace {

// Counts bytes after decompression; anything beyond it is not read.
constexpr size_t MaxFontFileBytes = size_t{1} << 20;
constexpr size_t Psf1HeaderBytes = 4;
constexpr size_t Psf2HeaderBytes = 32;
constexpr uint32_t Psf2HasUnicodeTable = 0x01;

// Where a font file keeps its glyphs and its Unicode table.
struct FontLayout {
    size_t glyphOffset = 0;
    size_t glyphCount = 0;
    size_t glyphBytes = 0;
    size_t tableOffset = 0;  // the table runs to the end of the data
    bool hasTable = false;
    bool utf8Table = false;  // version 2 tables are UTF-8, version 1 tables 16-bit units
};

uint32_t ReadLe32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}

bool ReadPsf1Layout(const uint8_t* bytes, size_t size, FontLayout& layout) {
    if (size < Psf1HeaderBytes || bytes[0] != 0x36 || bytes[1] != 0x04) return false;
    const uint8_t mode = bytes[2];
    layout.glyphOffset = Psf1HeaderBytes;
    layout.glyphCount = (mode & 0x01) ? 512 : 256;
    layout.glyphBytes = bytes[3];
    layout.hasTable = (mode & 0x06) != 0;
    layout.utf8Table = false;
    // With 256 glyphs of 9 bytes the table starts at 4 + 2304 = 2308, with 512 at 4612. The check
    // below compares this with size, so all glyphs are present.
    layout.tableOffset = layout.glyphOffset + layout.glyphCount * layout.glyphBytes;
    return layout.glyphBytes == CellHeight && layout.tableOffset <= size;
}

bool ReadPsf2Layout(const uint8_t* bytes, size_t size, FontLayout& layout) {
    if (size < Psf2HeaderBytes || ReadLe32(bytes) != 0x864AB572) return false;
    const uint32_t headerBytes = ReadLe32(bytes + 8);
    const uint32_t flags = ReadLe32(bytes + 12);
    const uint32_t glyphCount = ReadLe32(bytes + 16);
    const uint32_t glyphBytes = ReadLe32(bytes + 20);
    const uint32_t height = ReadLe32(bytes + 24);
    const uint32_t width = ReadLe32(bytes + 28);
    // This also fixes glyphBytes at 9, so the division below cannot be by zero.
    if (width != CellWidth || height != CellHeight || glyphBytes != CellHeight) return false;
    if (headerBytes < Psf2HeaderBytes || headerBytes > size) return false;
    // Dividing avoids a product that could overflow, and the check above keeps the subtraction
    // from wrapping. A file of 2336 bytes with a 32-byte header has room for 2304 / 9 = 256
    // glyphs.
    if (glyphCount > (size - headerBytes) / glyphBytes) return false;
    layout.glyphOffset = headerBytes;
    layout.glyphCount = glyphCount;
    layout.glyphBytes = glyphBytes;
    layout.hasTable = (flags & Psf2HasUnicodeTable) != 0;
    layout.utf8Table = true;
    layout.tableOffset = headerBytes + size_t{glyphCount} * glyphBytes;
    return true;
}

// Gives each byte whose character the table names the first glyph that names it.
void MapBytesToGlyphs(char32_t codePoint, size_t glyph, std::array<int32_t, 256>& glyphOf) {
    // The scan does not stop at a match, so every byte that stands for this character gets the
    // glyph. An entry already set is kept, which makes the first glyph win.
    for (size_t byte = 0; byte < 256; ++byte) {
        if (Cp437CodePoints[byte] == codePoint && glyphOf[byte] < 0) {
            glyphOf[byte] = static_cast<int32_t>(glyph);
        }
    }
}

void ReadUtf8Table(const uint8_t* bytes, size_t begin, size_t end, size_t glyphCount,
                   std::array<int32_t, 256>& glyphOf) {
    size_t glyph = 0;
    bool inSequence = false;
    for (size_t at = begin; at < end && glyph < glyphCount;) {
        // 0xFF ends a glyph's entry and 0xFE starts its multi-character sequences. Neither occurs
        // in UTF-8, so both can be tested before decoding. The bytes 41 CE 91 FF 42 FF give A and
        // U+0391 to glyph 0 and B to glyph 1.
        if (bytes[at] == 0xFF) {
            ++glyph;
            inSequence = false;
            ++at;
        } else if (bytes[at] == 0xFE) {
            inSequence = true;
            ++at;
        } else {
            const Utf8Character character = DecodeUtf8(bytes + at, end - at);
            // Only this moves the loop past a character, so the length must be at least 1 even for
            // malformed bytes.
            at += character.length;
            // A sequence describes several characters together, which no single byte can stand
            // for, so its members are skipped until the next 0xFF.
            if (!inSequence) MapBytesToGlyphs(character.codePoint, glyph, glyphOf);
        }
    }
}

void ReadUcs2Table(const uint8_t* bytes, size_t begin, size_t end, size_t glyphCount,
                   std::array<int32_t, 256>& glyphOf) {
    size_t glyph = 0;
    bool inSequence = false;
    // Units are two bytes, low byte first; the at + 1 test leaves an odd last byte unread.
    for (size_t at = begin; at + 1 < end && glyph < glyphCount; at += 2) {
        const char32_t unit = bytes[at] | char32_t{bytes[at + 1]} << 8;
        if (unit == 0xFFFF) {
            ++glyph;
            inSequence = false;
        } else if (unit == 0xFFFE) {
            inSequence = true;
        } else if (!inSequence) {
            MapBytesToGlyphs(unit, glyph, glyphOf);
        }
    }
}

}  // namespace

bool ParseConsoleFont(const uint8_t* bytes, size_t size, BitmapFont& font) {
    FontLayout layout;
    if (!ReadPsf1Layout(bytes, size, layout) && !ReadPsf2Layout(bytes, size, layout)) {
        return false;
    }
    std::array<int32_t, 256> glyphOf;
    // -1 marks a byte that no table entry has named; without a table all of them stay so.
    glyphOf.fill(-1);
    if (layout.hasTable && layout.utf8Table) {
        ReadUtf8Table(bytes, layout.tableOffset, size, layout.glyphCount, glyphOf);
    } else if (layout.hasTable) {
        ReadUcs2Table(bytes, layout.tableOffset, size, layout.glyphCount, glyphOf);
    }
    BitmapFont parsed;
    for (size_t byte = 0; byte < 256; ++byte) {
        // The fallback works per byte, so a font whose table lacks one character still uses that
        // byte's own number for it.
        const size_t glyph = glyphOf[byte] >= 0 ? static_cast<size_t>(glyphOf[byte]) : byte;
        // A font with fewer than 256 glyphs can lead here; the byte keeps the blank glyph that
        // parsed began with.
        if (glyph >= layout.glyphCount) continue;
        const uint8_t* rows = bytes + layout.glyphOffset + glyph * layout.glyphBytes;
        for (int row = 0; row < CellHeight; ++row) parsed.glyphs[byte][row] = rows[row];
    }
    font = parsed;
    return true;
}

bool LoadConsoleFontFile(const char* path, BitmapFont& font) {
    gzFile file = gzopen(path, "rb");
    if (file == nullptr) return false;
    std::vector<uint8_t> bytes(MaxFontFileBytes);
    // gzread passes uncompressed files through unchanged, so both kinds take this path. It gives
    // -1 on an error and 0 for an empty file, and both are refused below.
    const int count = gzread(file, bytes.data(), static_cast<unsigned>(bytes.size()));
    gzclose(file);
    if (count <= 0) return false;
    return ParseConsoleFont(bytes.data(), static_cast<size_t>(count), font);
}

}  // namespace qor
