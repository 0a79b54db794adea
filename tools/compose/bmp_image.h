// A straight-alpha RGBA image and its encoding as a 32-bit BMP with an alpha mask.
#pragma once

#include <cstdint>
#include <vector>

namespace qor {

struct RgbaPixel {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<RgbaPixel> pixels;  // rows from the top, width pixels each
};

// BMP file with a 108-byte version 4 header, bit fields R 0x00FF0000, G 0x0000FF00,
// B 0x000000FF, A 0xFF000000, rows stored from the bottom up.
std::vector<uint8_t> EncodeBmp(const RgbaImage& image);

}  // namespace qor
