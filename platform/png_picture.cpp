/*
 * Copies the canvas, makes the copy opaque and lets libpng write it to a temporary file, which is
 * then renamed to the wanted path.
 */
#include "platform/png_picture.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qor {

bool WritePngPicture(const std::string& path, const Canvas& canvas, std::string& reason) {
    if (canvas.width <= 0 || canvas.height <= 0) {
        reason = "the picture is empty";
        return false;
    }
    // The canvas's pixels 0x00RRGGBB are the bytes B, G, R, 0 in memory: made opaque.
    std::vector<Pixel> opaque(canvas.pixels);
    // For example 0x00112233 becomes 0xFF112233; with alpha left at 0 the picture would be fully
    // transparent.
    for (Pixel& pixel : opaque) pixel |= 0xFF000000u;
    // In the same folder, so the rename stays within one file system. mkstemp replaces the X's in
    // place.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return false;
    }
    FILE* file = fdopen(descriptor, "wb");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width);
    image.height = static_cast<png_uint_32>(canvas.height);
    image.format = PNG_FORMAT_BGRA;
    bool written = file != nullptr &&
                   png_image_write_to_stdio(&image, file, 0, opaque.data(), 0, nullptr) != 0;
    // libpng's message is empty when fdopen failed, and errno then has the reason.
    if (!written) reason = image.message[0] != '\0' ? image.message : std::strerror(errno);
    // fclose flushes buffered bytes, so its failure is a failed write. The descriptor is closed
    // directly only when no FILE took it over.
    if (file != nullptr ? std::fclose(file) != 0 : close(descriptor) != 0) {
        if (written) reason = std::strerror(errno);
        written = false;
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        written = false;
    }
    if (!written) std::remove(temporary.c_str());
    return written;
}

}  // namespace qor
