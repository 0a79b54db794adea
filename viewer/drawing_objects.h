// The four drawing objects the viewer window uses for its whole life.
#pragma once

#include <cstdint>

#include "platform/bitmap_font.h"
#include "platform/canvas.h"
#include "platform/header_font.h"

namespace qor {

// Colour values: the low byte is red, then green, then blue.
constexpr uint32_t BackgroundColor = 0xD1D1D1;  // light grey
constexpr uint32_t FrameColor = 0x0000FF;       // pure red
constexpr uint32_t HeaderTextColor = 0x0000FF;  // pure red
constexpr uint32_t NfoTextColor = 0xFF0000;     // pure blue
constexpr uint32_t MatchColor = 0x00FFFF;       // yellow, behind the text the search found

// The header font: cell height 13 pixels, weight 500, "Verdana" or a sans-serif stand-in.
constexpr int32_t HeaderFontHeight = 13;
constexpr int HeaderFontWeight = 500;

struct DrawingObjects {
    Pixel backgroundBrush = 0;
    Pixel framePen = 0;
    HeaderFont headerFont;  // empty when no font could be opened: no header text
    BitmapFont textFont;    // blank glyphs when no font could be loaded
};

}  // namespace qor
