/*
 * Fills, frames, scrolls and enlarges a picture held as one vector of pixels, row after row. Lines
 * and frames are built from FillRect, which cuts its area to the clip; pixel indices stay valid as
 * long as that clip lies within the canvas. Creating a canvas sets such a clip and IntersectClip
 * can only narrow it. Scrolling and scaling work on whole rows and leave the clip aside.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qor {

void CreateCanvas(Canvas& canvas, int32_t width, int32_t height) {
    // Negative sizes become 0, so the product below can't wrap to a huge allocation.
    canvas.width = std::max(width, 0);
    canvas.height = std::max(height, 0);
    canvas.pixels.assign(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height), 0);
    canvas.clip = {0, 0, canvas.width, canvas.height};
}

void ReleaseCanvas(Canvas& canvas) {
    canvas.pixels.clear();
    canvas.pixels.shrink_to_fit();
    canvas.width = 0;
    canvas.height = 0;
    canvas.clip = {};
}

void IntersectClip(Canvas& canvas, const Rect& rect) {
    canvas.clip = IntersectRects(canvas.clip, rect);
}

void FillRect(Canvas& canvas, const Rect& rect, Pixel color) {
    const Rect area = IntersectRects(rect, canvas.clip);
    if (IsEmptyRect(area)) return;
    for (int32_t y = area.top; y < area.bottom; ++y) {
        Pixel* row = canvas.pixels.data() + static_cast<size_t>(y) * canvas.width;
        std::fill(row + area.left, row + area.right, color);
    }
}

// The four strips overlap at the corners, which is harmless because each pixel is overwritten with
// the same colour.
void FrameRect(Canvas& canvas, const Rect& rect, Pixel color) {
    if (IsEmptyRect(rect)) return;
    FillRect(canvas, {rect.left, rect.top, rect.right, rect.top + 1}, color);
    FillRect(canvas, {rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    FillRect(canvas, {rect.left, rect.top, rect.left + 1, rect.bottom}, color);
    FillRect(canvas, {rect.right - 1, rect.top, rect.right, rect.bottom}, color);
}

void DrawHorizontalLine(Canvas& canvas, int32_t left, int32_t right, int32_t y, Pixel color) {
    FillRect(canvas, {left, y, right, y + 1}, color);
}

void ScrollRows(Canvas& canvas, const Rect& rect, int32_t rows) {
    const int32_t height = rect.bottom - rect.top;
    if (IsEmptyRect(rect) || rows == 0 || std::abs(rows) >= height) return;
    const size_t bytes = static_cast<size_t>(rect.right - rect.left) * sizeof(Pixel);
    auto row = [&canvas, &rect](int32_t y) {
        return canvas.pixels.data() + static_cast<size_t>(y) * canvas.width + rect.left;
    };
    // The copy order keeps each source row unread no longer than it stays intact. Moving rows 0 to
    // 9 down by 3 writes row 9 from row 6 first and row 3 from row 0 last; from the top, row 3
    // would be overwritten before row 6 had read it.
    if (rows > 0) {
        for (int32_t y = rect.bottom - 1; y >= rect.top + rows; --y) {
            std::memcpy(row(y), row(y - rows), bytes);
        }
    } else {
        for (int32_t y = rect.top; y < rect.bottom + rows; ++y)
            std::memcpy(row(y), row(y - rows), bytes);
    }
}

void SetPixel(Canvas& canvas, int32_t x, int32_t y, Pixel color) {
    const Rect& clip = canvas.clip;
    if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
    canvas.pixels[static_cast<size_t>(y) * canvas.width + x] = color;
}

// The scale must be at least 1, or y would never advance.
void ScaleCanvas(const Canvas& source, int32_t scale, const PixelRows& target) {
    const int32_t width = std::min(target.width, source.width * scale);
    const int32_t height = std::min(target.height, source.height * scale);
    for (int32_t y = 0; y < height; y += scale) {
        const Pixel* from = source.pixels.data() + static_cast<size_t>(y / scale) * source.width;
        Pixel* first = target.pixels + static_cast<size_t>(y) * target.stride;
        Pixel* to = first;
        for (int32_t x = 0; x * scale < width; ++x) {
            // The last square is cut at the target's edge: 3 source pixels at scale 3 into a width
            // of 8 give runs of 3, 3 and 2.
            to = std::fill_n(to, std::min(scale, width - x * scale), from[x]);
        }
        for (int32_t copy = 1; copy < scale && y + copy < height; ++copy) {
            std::memcpy(first + copy * target.stride, first,
                        static_cast<size_t>(width) * sizeof(Pixel));
        }
    }
}

}  // namespace qor
