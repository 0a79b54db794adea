/*
 * Takes in files handed to the running viewer, choosing by the name's ending alone: .xm goes to
 * the music player, anything else replaces the text.
 */
#include <algorithm>
#include <cctype>
#include <string_view>

#include "viewer/viewer_window.h"

namespace qor {
namespace {

bool IsModuleFileName(const std::string& path) {
    constexpr std::string_view Extension = ".xm";
    // A bare ".xm" does not count as a module, and the check keeps path.end() - 3 inside the
    // string.
    if (path.size() <= Extension.size()) return false;
    return std::equal(
        Extension.begin(), Extension.end(), path.end() - Extension.size(),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

void ReplaceText(ViewerWindow& window, ViewerPlatform& platform, const std::string& path) {
    // Opened into a local first, so that a failure leaves window.file and the text shown
    // untouched.
    NfoFile dropped;
    if (!platform.OpenText(path.c_str(), dropped)) {
        const std::string fault =
            DescribeOpenError(dropped.openError, dropped.fileSize) + "; the text shown stays";
        platform.WriteError(path + ": " + fault);
        ShowViewerNotice(window, platform, FileNameOf(path) + ": " + fault);
        return;
    }
    platform.UnmapText(window.file);
    platform.CloseText(window.file);
    window.file = dropped;
    window.textName = path;
    // Until this call window.text and window.lines still describe the file just closed, so nothing
    // may draw before it.
    MeasureViewerText(window);
    window.headerStale = true;
    ShowViewerTitle(window, platform);
    window.scrollStep = 1;
    window.textAreaPainted = false;
    if (window.scrolling == 0) ToggleViewerPause(window, platform);
    platform.Invalidate();
}

}  // namespace

void DropFileOnViewer(ViewerWindow& window, ViewerPlatform& platform, const std::string& path) {
    if (IsModuleFileName(path)) {
        PlayModuleFile(window, platform, path, "the music goes on");
    } else {
        ReplaceText(window, platform, path);
    }
}

void ShowHandedFiles(ViewerWindow& window, ViewerPlatform& platform) {
    std::string path;
    bool handed = false;
    // Of several texts the last one that opens stays, and the window is raised once at the end.
    while (platform.TakeHandedFile(path)) {
        DropFileOnViewer(window, platform, path);
        handed = true;
    }
    if (handed) platform.RaiseWindow();
}

}  // namespace qor
