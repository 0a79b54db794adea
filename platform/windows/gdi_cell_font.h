// The text font on Windows: the 256 glyphs of the PC character set drawn by GDI into 8 x 9
// cells, from the "Terminal" font in the OEM character set where Windows has it, else from
// the system's fixed-pitch font with each byte's Unicode character and the line art drawn by
// rule (line_art_glyphs.h), so that box lines join.
#pragma once

#include "platform/bitmap_font.h"

namespace qor {

// False, leaving font as it was, when GDI has neither font.
bool CreateGdiCellFont(BitmapFont& font);

}  // namespace qor
