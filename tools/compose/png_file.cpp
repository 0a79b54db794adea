/*
 * Encodes an image in memory through libpng's simplified interface, which is called twice: once
 * for the size and once for the bytes.
 */
#include "tools/compose/png_file.h"

#include <png.h>

namespace qor {

std::vector<uint8_t> EncodePng(const RgbaImage& image) {
    static_assert(sizeof(RgbaPixel) == 4, "pixels are stored as 4 bytes R, G, B, A");
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.width);
    header.height = static_cast<png_uint_32>(image.height);
    header.format = PNG_FORMAT_RGBA;
    const void* pixels = image.pixels.data();
    png_alloc_size_t size = 0;
    // A null buffer makes libpng report only the size needed. Row stride 0 means rows packed
    // without padding.
    if (!png_image_write_to_memory(&header, nullptr, &size, 0, pixels, 0, nullptr)) return {};
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&header, bytes.data(), &size, 0, pixels, 0, nullptr)) return {};
    // size now holds the bytes written.
    bytes.resize(size);
    return bytes;
}

}  // namespace qor
