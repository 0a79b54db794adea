// The viewer's text font: the 8 x 9 VGA console font where one is installed, else cells
// rendered from the system's monospace font.
#pragma once

#include "platform/bitmap_font.h"

namespace qor {

// False when neither is available; font is then left as it was.
bool LoadTextFont(BitmapFont& font);

}  // namespace qor
