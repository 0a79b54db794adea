// The whole text as one picture, as the window draws it: the viewer's grey with the glyphs in
// its blue, the first line's first cell at the top-left corner.
#pragma once

#include <cstdint>
#include <string>

#include "platform/bitmap_font.h"
#include "platform/canvas.h"
#include "text/text_encoding.h"
#include "text/text_lines.h"

namespace qor {

// The largest picture drawn: a long NFO of 80 columns is some 3,000 pixels high.
constexpr int64_t MaxPicturePixels = int64_t{32} << 20;
constexpr int64_t MaxPictureSide = 65535;

// columns: the widest line's (WidestLineColumns). An empty text is one grey pixel. False,
// with the reason, when the picture would be larger than the limits.
bool DrawTextPicture(const EncodedText& text, const TextLines& lines, int64_t columns,
                     const BitmapFont& font, Canvas& picture, std::string& reason);

}  // namespace qor
