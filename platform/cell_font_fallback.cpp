/*
 * Turns a scalable font into a bitmap font by rendering the character of each of the 256 byte
 * values with FreeType. RenderCellFont opens the face, ScaleToCell sets its size and finds the
 * baseline row, and RenderCells loads glyph after glyph into the face's one glyph slot, from where
 * CopyIntoCell takes the pixels. The size must be set before a glyph is loaded. The caller's font
 * is assigned only after rendering, so a failure to open or scale leaves it untouched.
 */
#include "platform/cell_font_fallback.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cmath>

#include "text/cp437.h"

namespace qor {
namespace {

// Scales the face so that one advance spans the cell's width and ascent plus descent its
// height; returns the baseline's row in the cell.
bool ScaleToCell(FT_Face face, int32_t& baseline) {
    FT_Fixed advance = 0;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return false;
    const FT_UInt glyph = FT_Get_Char_Index(face, 'M');
    // Without scaling the advance comes back in font units, so it can be asked for before a size
    // is set.
    if (FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0 || advance <= 0) {
        return false;
    }
    const int32_t cellUnits = face->ascender - face->descender;
    if (cellUnits <= 0) return false;
    // With an advance of 600 in an em of 1000 units, the em must be 8 * 1000 / 600 = 13.33 pixels
    // wide for the advance to fill 8.
    const double xPixels = double{CellWidth} * face->units_per_EM / static_cast<double>(advance);
    const double yPixels = double{CellHeight} * face->units_per_EM / cellUnits;
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel.
    const auto width = static_cast<FT_F26Dot6>(std::nearbyint(xPixels * 64.0));
    const auto height = static_cast<FT_F26Dot6>(std::nearbyint(yPixels * 64.0));
    if (FT_Set_Char_Size(face, width, height, 72, 72) != 0) return false;
    baseline =
        static_cast<int32_t>(std::nearbyint(double{CellHeight} * face->ascender / cellUnits));
    return true;
}

void CopyIntoCell(const FT_GlyphSlot slot, int32_t baseline,
                  std::array<uint8_t, CellHeight>& cell) {
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.pitch <= 0) return;
    for (int32_t row = 0; row < static_cast<int32_t>(bitmap.rows); ++row) {
        // With the baseline at row 7 and a glyph reaching 6 rows above it, the bitmap's first row
        // lands in row 1.
        const int32_t y = baseline - slot->bitmap_top + row;
        if (y < 0 || y >= CellHeight) continue;
        const unsigned char* bits = bitmap.buffer + row * bitmap.pitch;
        for (int32_t column = 0; column < static_cast<int32_t>(bitmap.width); ++column) {
            const int32_t x = slot->bitmap_left + column;
            // The leftmost pixel is the high bit: column 10 is bit 0x20 of byte 1.
            if (x < 0 || x >= CellWidth || !(bits[column >> 3] & (0x80 >> (column & 7)))) continue;
            cell[y] |= static_cast<uint8_t>(0x80 >> x);
        }
    }
}

void RenderCells(FT_Face face, int32_t baseline, BitmapFont& font) {
    for (size_t byte = 0; byte < 256; ++byte) {
        const FT_UInt glyph = FT_Get_Char_Index(face, Cp437CodePoints[byte]);
        // Glyph 0 means that the face lacks the character.
        if (glyph == 0) continue;
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
        CopyIntoCell(face->glyph, baseline, font.glyphs[byte]);
    }
}

}  // namespace

bool RenderCellFont(const char* path, int faceIndex, BitmapFont& font) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    int32_t baseline = 0;
    bool rendered = false;
    if (FT_New_Face(library, path, faceIndex, &face) == 0 && ScaleToCell(face, baseline)) {
        BitmapFont cells;
        RenderCells(face, baseline, cells);
        font = cells;
        rendered = true;
    }
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return rendered;
}

}  // namespace qor
