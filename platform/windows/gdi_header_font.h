// The header font on Windows: a GDI font made by CreateFontA, its line drawn by GDI into a
// grey-scale picture and laid onto the canvas in the font's colour (header_font.h's
// MeasureLine and DrawLineCentred, in gdi_header_font.cpp).
#pragma once

#include <cstdint>

#include "platform/header_font.h"

namespace qor {

// The first of faces (a list ending in null) that GDI can make at this cell height (ascent
// plus descent) and weight; GDI itself stands in a similar face for one it lacks. False,
// with font left empty, when it makes none.
bool CreateGdiHeaderFont(HeaderFont& font, const char* const* faces, int32_t cellHeight,
                         int weight);

}  // namespace qor
