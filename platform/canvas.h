// The off-screen picture the viewer draws into and presents: 32-bit pixels 0x00RRGGBB, rows
// from the top, with one clip rectangle that every drawing operation respects.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rect.h"

namespace qor {

using Pixel = uint32_t;

// A colour value whose low byte is red, then green, then blue, as a pixel.
constexpr Pixel PixelFromColorValue(uint32_t value) {
    const uint32_t red = value & 0xFF;
    const uint32_t green = (value >> 8) & 0xFF;
    const uint32_t blue = (value >> 16) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}

struct Canvas {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<Pixel> pixels;
    Rect clip{};
};

// A black canvas of this size, clipped to itself.
void CreateCanvas(Canvas& canvas, int32_t width, int32_t height);
void ReleaseCanvas(Canvas& canvas);

// Narrows the clip to its intersection with rect.
void IntersectClip(Canvas& canvas, const Rect& rect);

void FillRect(Canvas& canvas, const Rect& rect, Pixel color);
// The 1-pixel border just inside rect.
void FrameRect(Canvas& canvas, const Rect& rect, Pixel color);
// Pixels (x, y) for left <= x < right: a line drawn to its end point, which stays out.
void DrawHorizontalLine(Canvas& canvas, int32_t left, int32_t right, int32_t y, Pixel color);
// Moves the pixels of rect (which must lie inside the canvas) down by rows (up when
// negative); the rows left behind keep what they held. Ignores the clip.
void ScrollRows(Canvas& canvas, const Rect& rect, int32_t rows);
// One pixel, when inside the clip.
void SetPixel(Canvas& canvas, int32_t x, int32_t y, Pixel color);
// Rows of pixels laid out as a canvas's, stride pixels from the start of one row to the next:
// a canvas or a window's own picture.
struct PixelRows {
    Pixel* pixels = nullptr;
    size_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
};

inline PixelRows RowsOf(Canvas& canvas) {
    return {canvas.pixels.data(), static_cast<size_t>(canvas.width), canvas.width, canvas.height};
}

// Copies source into target enlarged scale times, each pixel as a square of scale x scale, as
// far as target reaches. Ignores the clip.
void ScaleCanvas(const Canvas& source, int32_t scale, const PixelRows& target);

inline Pixel PixelAt(const Canvas& canvas, int32_t x, int32_t y) {
    return canvas.pixels[static_cast<size_t>(y) * static_cast<size_t>(canvas.width) +
                         static_cast<size_t>(x)];
}

}  // namespace qor
