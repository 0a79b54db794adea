/*
 * Turns an image held as rows from the top into the bytes of a BMP file in memory. EncodeBmp
 * appends the file header, the info header and the pixels strictly in file order through Put16 and
 * Put32, so adding, dropping or moving one call shifts everything after it. The sizes and the
 * pixel offset come from the two header constants, which must match what is appended.
 */
#include "tools/compose/bmp_image.h"

#include <cstddef>

namespace qor {

namespace {

constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t InfoHeaderSize = 108;
constexpr uint32_t BitFields = 3;
constexpr uint32_t CalibratedRgb = 0x73524742;  // 'sRGB'
constexpr uint32_t PixelsPerMetre = 2835;       // 72 dots per inch

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Low half first, so 0x00FF0000 becomes the bytes 00 00 FF 00.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const RgbaImage& image) {
    // Four bytes per pixel keep each row a multiple of four, so no padding is needed; 64 x 64
    // gives 16384.
    uint32_t pixelBytes = static_cast<uint32_t>(image.width * image.height * 4);
    uint32_t dataOffset = FileHeaderSize + InfoHeaderSize;
    std::vector<uint8_t> out;
    out.reserve(dataOffset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, dataOffset + pixelBytes);
    Put32(out, 0);
    Put32(out, dataOffset);
    Put32(out, InfoHeaderSize);
    Put32(out, static_cast<uint32_t>(image.width));
    Put32(out, static_cast<uint32_t>(image.height));  // positive: bottom-up rows
    Put16(out, 1);                                    // planes
    Put16(out, 32);                                   // bits per pixel
    Put32(out, BitFields);
    Put32(out, pixelBytes);
    Put32(out, PixelsPerMetre);
    Put32(out, PixelsPerMetre);
    Put32(out, 0);  // colours used
    Put32(out, 0);  // important colours
    Put32(out, 0x00FF0000);
    Put32(out, 0x0000FF00);
    Put32(out, 0x000000FF);
    Put32(out, 0xFF000000);
    Put32(out, CalibratedRgb);
    // These 48 bytes bring the info header from 60 to its 108.
    for (int i = 0; i < 12; ++i) Put32(out, 0);  // end points and gamma, unused for sRGB
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            // Blue comes first because the masks describe a little-endian word with alpha on top.
            const RgbaPixel& p = image.pixels[static_cast<size_t>(y * image.width + x)];
            out.push_back(p.blue);
            out.push_back(p.green);
            out.push_back(p.red);
            out.push_back(p.alpha);
        }
    }
    return out;
}

}  // namespace qor
