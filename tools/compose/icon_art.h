// The program's icon, drawn from a few shapes: a page of blue text under a red header on a
// dark tile, with a pair of beamed notes in front.
#pragma once

#include "tools/compose/bmp_image.h"

namespace qor {

// The icon at size x size pixels (the drawing is laid out on a 64-unit grid and scaled).
RgbaImage DrawIcon(int size);

}  // namespace qor
