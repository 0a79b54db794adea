// A text font made from a scalable monospace font when no console font is installed: each
// byte's character rendered in black and white into its 8 x 9 cell.
#pragma once

#include "platform/bitmap_font.h"

namespace qor {

// False, leaving font as it was, when the file is no usable font.
bool RenderCellFont(const char* path, int faceIndex, BitmapFont& font);

}  // namespace qor
