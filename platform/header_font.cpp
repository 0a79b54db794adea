/*
 * Opens a font file with FreeType, scales it to a wanted cell height and draws single lines by
 * blending each glyph's grey coverage over the canvas. Measuring and drawing share one path: each
 * byte is rendered into the face's single glyph slot, its advance is rounded to whole pixels, and
 * a byte that fails to render is skipped. Because both add up the same advances, the measured
 * width is the distance the pen travels, which keeps centred text centred.
 */
#include "platform/header_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>

namespace qor {
namespace {

// Font units of the face's cell: the OS/2 table's ascent and descent where the face has
// them (what the cell height of a classic font means), else the face's own.
void CellUnits(FT_Face face, int32_t& ascentUnits, int32_t& cellUnits) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        ascentUnits = os2->usWinAscent;
        cellUnits = os2->usWinAscent + os2->usWinDescent;
    } else {
        ascentUnits = face->ascender;
        cellUnits = face->ascender - face->descender;
    }
}

bool ScaleToCell(HeaderFont& font, int32_t cellHeight) {
    FT_Face face = font.face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return false;
    int32_t ascentUnits = 0;
    int32_t cellUnits = 0;
    CellUnits(face, ascentUnits, cellUnits);
    if (cellUnits <= 0) return false;
    // FreeType wants the em size, not the cell height. For a cell of 20 pixels, 2048 units per em
    // and 2400 cell units, the em is 17.07 pixels, passed as 1092 in 64ths.
    const double emPixels = static_cast<double>(cellHeight) * face->units_per_EM / cellUnits;
    const auto size26Dot6 = static_cast<FT_F26Dot6>(std::nearbyint(emPixels * 64.0));
    // At 72 dots per inch a point is one pixel, so the size can be given in pixels.
    if (FT_Set_Char_Size(face, 0, size26Dot6, 72, 72) != 0) return false;
    font.cellHeight = cellHeight;
    font.ascent = static_cast<int32_t>(
        std::nearbyint(static_cast<double>(cellHeight) * ascentUnits / cellUnits));
    return true;
}

// Loads and renders one character; false when the face cannot.
bool RenderCharacter(const HeaderFont& font, unsigned char character) {
    // A character the face lacks gives index 0, the face's missing-glyph shape, and so does not
    // fail by itself.
    const FT_UInt glyph = FT_Get_Char_Index(font.face, character);
    return FT_Load_Glyph(font.face, glyph, FT_LOAD_RENDER) == 0;
}

uint32_t BlendChannel(uint32_t under, uint32_t over, uint32_t coverage) {
    // Adding 127 rounds to nearest: 200 under 0 at coverage 64 gives (38200 + 127) / 255 = 150.
    return (under * (255 - coverage) + over * coverage + 127) / 255;
}

Pixel Blend(Pixel under, Pixel over, uint32_t coverage) {
    Pixel result = 0;
    // Blends the three channels at bits 0, 8 and 16; the top byte of the result stays 0.
    for (int shift = 0; shift <= 16; shift += 8) {
        result |= BlendChannel((under >> shift) & 0xFF, (over >> shift) & 0xFF, coverage) << shift;
    }
    return result;
}

void BlendBitmap(Canvas& canvas, const FT_Bitmap& bitmap, int32_t left, int32_t top, Pixel color) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays != 256) return;
    if (bitmap.pitch <= 0) return;
    const Rect& clip = canvas.clip;
    for (int32_t row = 0; row < static_cast<int32_t>(bitmap.rows); ++row) {
        const int32_t y = top + row;
        if (y < clip.top || y >= clip.bottom) continue;
        // Stepping by pitch, not width, matters because rows may be padded.
        const unsigned char* coverage = bitmap.buffer + row * bitmap.pitch;
        for (int32_t column = 0; column < static_cast<int32_t>(bitmap.width); ++column) {
            const int32_t x = left + column;
            if (x < clip.left || x >= clip.right || coverage[column] == 0) continue;
            SetPixel(canvas, x, y, Blend(PixelAt(canvas, x, y), color, coverage[column]));
        }
    }
}

}  // namespace

bool CreateHeaderFont(HeaderFont& font, const char* path, int faceIndex, int32_t cellHeight) {
    // Built in a local, so the caller's font is assigned only once opening and scaling have both
    // succeeded.
    HeaderFont opened;
    if (FT_Init_FreeType(&opened.library) != 0) return false;
    if (FT_New_Face(opened.library, path, faceIndex, &opened.face) != 0 ||
        !ScaleToCell(opened, cellHeight)) {
        DeleteHeaderFont(opened);
        return false;
    }
    font = opened;
    return true;
}

void DeleteHeaderFont(HeaderFont& font) {
    // The face must go first, since closing the library also destroys the faces still open in it.
    if (font.face != nullptr) FT_Done_Face(font.face);
    if (font.library != nullptr) FT_Done_FreeType(font.library);
    font = {};
}

int32_t MeasureLine(const HeaderFont& font, std::string_view text) {
    if (font.face == nullptr) return 0;
    int32_t width = 0;
    for (const char character : text) {
        if (!RenderCharacter(font, static_cast<unsigned char>(character))) continue;
        // Advances are in 64ths of a pixel; adding 32 rounds them, so 672 (10.5 pixels) becomes
        // 11.
        width += static_cast<int32_t>((font.face->glyph->advance.x + 32) >> 6);
    }
    return width;
}

void DrawLineCentred(Canvas& canvas, const HeaderFont& font, std::string_view text, const Rect& box,
                     Pixel color) {
    if (font.face == nullptr) return;
    int32_t penX = box.left + (box.right - box.left - MeasureLine(font, text)) / 2;
    // In a box 30 high from top 0, a cell of 20 with ascent 16 puts the baseline at 5 + 16 = 21.
    const int32_t baseline = box.top + (box.bottom - box.top - font.cellHeight) / 2 + font.ascent;
    for (const char character : text) {
        if (!RenderCharacter(font, static_cast<unsigned char>(character))) continue;
        const FT_GlyphSlot slot = font.face->glyph;
        // bitmap_top counts upwards from the baseline while canvas rows count downwards, hence the
        // subtraction.
        BlendBitmap(canvas, slot->bitmap, penX + slot->bitmap_left, baseline - slot->bitmap_top,
                    color);
        penX += static_cast<int32_t>((slot->advance.x + 32) >> 6);
    }
}

}  // namespace qor
