// An RGBA image as a Windows icon file (.ico) holding one 32-bit image with its alpha, for
// the Windows build's resources.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/compose/bmp_image.h"

namespace qor {

// One entry of the image's size (at most 256 x 256): a 40-byte bitmap header of twice the
// height, the pixels from the bottom row up, and an all-clear AND mask (the alpha decides).
std::vector<uint8_t> EncodeIco(const RgbaImage& image);

}  // namespace qor
