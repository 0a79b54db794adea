/*
 * Shuts the viewer down, unmapping the text before its file is closed and ending the dialog last
 * of all.
 */
#include "viewer/viewer_window.h"

namespace qor {

void CloseViewerWindow(ViewerWindow& window, ViewerPlatform& platform) {
    window.textRect = {};
    ReleaseCanvas(window.canvas);
    platform.KillTimer(window.timerId);
    platform.PlayModule(0, 0, 0);
    platform.UnmapText(window.file);
    platform.CloseText(window.file);
    window.text = {};
    platform.EndDialog(0);
}

}  // namespace qor
