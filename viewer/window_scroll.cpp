/*
 * Moves textRect over the text area, by timer, key or wheel. Vertical moves keep the text's height
 * and just ask for a repaint, which works out the rows moved from paintedTop. Sideways moves have
 * to force a full redraw, because the painter tracks no horizontal shift.
 */
#include <algorithm>

#include "platform/bitmap_font.h"
#include "viewer/viewer_window.h"

namespace qor {

void ScrollViewerText(ViewerWindow& window, ViewerPlatform& platform) {
    Rect& text = window.textRect;
    text.top += window.scrollStep;
    text.bottom += window.scrollStep;
    // Once the text has left the area completely, the next tick brings it back the other way.
    if (text.top >= window.textArea.bottom) {
        window.scrollStep = -1;
    } else if (text.bottom <= window.textArea.top) {
        window.scrollStep = 1;
    }
    platform.Invalidate();
}

void PlaceViewerText(ViewerWindow& window, ViewerPlatform& platform, int32_t top) {
    Rect& text = window.textRect;
    const int32_t height = text.bottom - text.top;
    // The same ends as in ScrollViewerText: with the area from 20 to 300 and a height of 1000, top
    // stays within -980 and 300.
    const int32_t placed = std::clamp(top, window.textArea.top - height, window.textArea.bottom);
    text.top = placed;
    text.bottom = placed + height;
    platform.Invalidate();
}

void MoveViewerText(ViewerWindow& window, ViewerPlatform& platform, int32_t pixels) {
    const int64_t top = static_cast<int64_t>(window.textRect.top) + pixels;
    PlaceViewerText(window, platform,
                    static_cast<int32_t>(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX)));
}

bool ViewerTextIsWide(const ViewerWindow& window) {
    return window.textColumns * CellWidth > window.textArea.right;
}

void MoveViewerTextSideways(ViewerWindow& window, ViewerPlatform& platform, int64_t columns) {
    Rect& text = window.textRect;
    const int64_t width = window.textColumns * CellWidth;
    // A text 1000 wide with the area's right at 640 can go to -360; a text that fits gets 0 for
    // both limits and stays put.
    const int64_t leftmost = std::min<int64_t>(0, window.textArea.right - width);
    const int64_t left = std::clamp<int64_t>(text.left - columns * CellWidth, leftmost, 0);
    if (left == text.left) return;
    // The rectangle keeps its width: only its place changes.
    text.right += static_cast<int32_t>(left - text.left);
    text.left = static_cast<int32_t>(left);
    window.textAreaPainted = false;
    MarkViewerHeaderStale(window, platform);
}

void HandleViewerWheel(ViewerWindow& window, ViewerPlatform& platform, int32_t notches) {
    // Computed in 64 bits and then limited, so that a large notch count cannot overflow.
    const int64_t pixels = static_cast<int64_t>(notches) * WheelLines * CellHeight;
    MoveViewerText(window, platform,
                   static_cast<int32_t>(std::clamp<int64_t>(pixels, INT32_MIN, INT32_MAX)));
}

}  // namespace qor
