#include "platform/cell_text.h"
#include "viewer/viewer_window.h"

namespace qor {

// The whole text area is cleared, not just the text's rectangle: the rows the text has just
// left and the columns right of its rectangle that long lines reach would otherwise keep
// old pixels.
void PaintViewerWindow(ViewerWindow& window, const DrawingObjects& objects,
                       ViewerPlatform& platform) {
    Canvas& canvas = window.canvas;
    FillRect(canvas, window.textArea, objects.backgroundBrush);
    DrawCellText(canvas, objects.textFont, window.file.view, window.file.size, window.lines,
                 window.textRect.left, window.textRect.top, PixelFromColorValue(NfoTextColor));
    platform.Present(canvas);
}

}  // namespace qor
