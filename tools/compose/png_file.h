// An RGBA image as a PNG file: 8-bit red, green, blue and straight alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/compose/bmp_image.h"

namespace qor {

// The PNG file's bytes; empty when the image cannot be encoded.
std::vector<uint8_t> EncodePng(const RgbaImage& image);

}  // namespace qor
