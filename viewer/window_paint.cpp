#include <cstdlib>

#include "platform/cell_text.h"
#include "viewer/viewer_window.h"

namespace qor {
namespace {

// Clears band (a part of the text area) and draws the text into it.
void RedrawBand(ViewerWindow& window, const DrawingObjects& objects, const Rect& band) {
    Canvas& canvas = window.canvas;
    const Rect clip = canvas.clip;
    canvas.clip = IntersectRects(clip, band);
    FillRect(canvas, band, objects.backgroundBrush);
    DrawCellText(canvas, objects.textFont, window.text, window.lines, window.textRect.left,
                 window.textRect.top, PixelFromColorValue(NfoTextColor));
    canvas.clip = clip;
    DrawViewerLinks(window, band);
    DrawViewerMatch(window, objects, band);
}

}  // namespace

// The text area always shows exactly the whole text drawn at textRect over the cleared area.
// The whole area is cleared, not just the text's rectangle: the rows the text has just left
// and the columns right of its rectangle that long lines reach must not keep old pixels.
// When the text has moved fewer rows than the area is high, the rows already drawn are moved
// along with it and only the rows it uncovered are drawn.
void PaintViewerWindow(ViewerWindow& window, const DrawingObjects& objects,
                       ViewerPlatform& platform) {
    const Rect& area = window.textArea;
    const int32_t height = area.bottom - area.top;
    const int32_t moved = window.textRect.top - window.paintedTop;
    if (!window.textAreaPainted || std::abs(moved) >= height) {
        RedrawBand(window, objects, area);
    } else if (moved > 0) {
        ScrollRows(window.canvas, area, moved);
        RedrawBand(window, objects, {area.left, area.top, area.right, area.top + moved});
    } else if (moved < 0) {
        ScrollRows(window.canvas, area, moved);
        RedrawBand(window, objects, {area.left, area.bottom + moved, area.right, area.bottom});
    }
    window.textAreaPainted = true;
    window.paintedTop = window.textRect.top;
    if (window.headerStale) RedrawViewerHeader(window, objects);
    platform.Present(window.canvas);
}

}  // namespace qor
