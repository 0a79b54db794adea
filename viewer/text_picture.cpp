/*
 * Measures the text in pixels, refuses a size beyond the limits before touching the canvas, then
 * fills the canvas with the background and draws the text over it.
 */
#include "viewer/text_picture.h"

#include <algorithm>

#include "platform/cell_text.h"
#include "viewer/drawing_objects.h"

namespace qor {

bool DrawTextPicture(const EncodedText& text, const TextLines& lines, int64_t columns,
                     const BitmapFont& font, Canvas& picture, std::string& reason) {
    const int64_t width = std::max<int64_t>(1, columns * CellWidth);
    const int64_t height = std::max<int64_t>(1, int64_t{MeasureCellText(lines)});
    // 8192 x 4096 is exactly MaxPicturePixels and passes. The side limit also keeps the product
    // within 64 bits and makes the int32_t casts below lossless.
    if (width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels) {
        reason = "the picture would be " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels, more than a picture may hold (" + std::to_string(MaxPictureSide) +
                 " pixels a side, " + std::to_string(MaxPicturePixels) + " in all)";
        return false;
    }
    CreateCanvas(picture, static_cast<int32_t>(width), static_cast<int32_t>(height));
    FillRect(picture, {0, 0, picture.width, picture.height}, PixelFromColorValue(BackgroundColor));
    DrawCellText(picture, font, text, lines, 0, 0, PixelFromColorValue(NfoTextColor));
    return true;
}

}  // namespace qor
