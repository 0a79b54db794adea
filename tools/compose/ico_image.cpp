/*
 * Builds an icon file in memory from front to back: directory, bitmap header, colour rows, mask.
 * The sizes are worked out first because the directory states the image's byte count ahead of the
 * data. The image must hold width * height pixels; a side outside 1 to 256 gives an empty result.
 */
#include "tools/compose/ico_image.h"

#include <cstddef>

namespace qor {

namespace {

// The 6-byte file header and one 16-byte entry; the image data begins right behind them, so this
// is also its offset.
constexpr uint32_t DirectorySize = 6 + 16;
constexpr uint32_t InfoHeaderSize = 40;
constexpr int LargestSide = 256;

// Low byte first, whatever the byte order of the machine.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeIco(const RgbaImage& image) {
    // The limit also keeps the 32-bit products small: 256 * 256 * 4 is 262,144.
    if (image.width <= 0 || image.height <= 0 || image.width > LargestSide ||
        image.height > LargestSide) {
        return {};
    }
    const auto width = static_cast<uint32_t>(image.width);
    const auto height = static_cast<uint32_t>(image.height);
    const uint32_t pixelBytes = width * height * 4;
    // One bit per pixel, each row padded to four bytes: a width of 48 takes 8 bytes, not 6.
    const uint32_t maskRowBytes = (width + 31) / 32 * 4;
    // For 64 x 64 this is 40 + 16,384 + 512 = 16,936.
    const uint32_t imageBytes = InfoHeaderSize + pixelBytes + maskRowBytes * height;
    std::vector<uint8_t> out;
    out.reserve(DirectorySize + imageBytes);
    Put16(out, 0);                                             // reserved
    Put16(out, 1);                                             // an icon
    Put16(out, 1);                                             // one image
    out.push_back(static_cast<uint8_t>(width % LargestSide));  // 0 stands for 256
    out.push_back(static_cast<uint8_t>(height % LargestSide));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, imageBytes);
    Put32(out, DirectorySize);
    Put32(out, InfoHeaderSize);
    Put32(out, width);
    Put32(out, height * 2);  // the pixels and the mask
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0);  // uncompressed
    Put32(out, pixelBytes);
    for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and colour counts, unused
    // Bitmap rows run from the bottom up, while the image keeps its top row first.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const RgbaPixel& p = image.pixels[static_cast<size_t>(y * image.width + x)];
            out.push_back(p.blue);
            out.push_back(p.green);
            out.push_back(p.red);
            out.push_back(p.alpha);
        }
    }
    // The mask is zeros throughout, so it needs no row order, but it must be written for the data
    // to match imageBytes.
    out.insert(out.end(), static_cast<size_t>(maskRowBytes) * height, 0);
    return out;
}

}  // namespace qor
