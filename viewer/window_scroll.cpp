#include "viewer/viewer_window.h"

namespace qor {

void ScrollViewerText(ViewerWindow& window, ViewerPlatform& platform) {
    Rect& text = window.textRect;
    text.top += window.scrollStep;
    text.bottom += window.scrollStep;
    if (text.top >= window.textArea.bottom) {
        window.scrollStep = -1;
    } else if (text.bottom <= window.textArea.top) {
        window.scrollStep = 1;
    }
    platform.Invalidate();
}

}  // namespace qor
