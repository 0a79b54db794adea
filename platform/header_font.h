// A scalable font for one line of text, drawn smoothed in one colour onto a canvas: a
// FreeType face, or on Windows a GDI font (platform/windows/gdi_header_font.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/canvas.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace qor {

struct HeaderFont {
#ifdef _WIN32
    void* gdiFont = nullptr;  // the HFONT
#else
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
#endif
    int32_t cellHeight = 0;  // ascent + descent in pixels
    int32_t ascent = 0;      // from the top of the cell to the baseline
};

// Opens the face and scales it so that its cell (ascent + descent) is cellHeight pixels.
// False, with font left empty, when the file is no usable font.
bool CreateHeaderFont(HeaderFont& font, const char* path, int faceIndex, int32_t cellHeight);
void DeleteHeaderFont(HeaderFont& font);

// Sum of the characters' advances in whole pixels; 0 for an empty font.
int32_t MeasureLine(const HeaderFont& font, std::string_view text);

// One line centred horizontally and vertically in box, on a transparent background, not
// clipped to box (the canvas's clip still holds). An empty font draws nothing.
void DrawLineCentred(Canvas& canvas, const HeaderFont& font, std::string_view text, const Rect& box,
                     Pixel color);

}  // namespace qor
