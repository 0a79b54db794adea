#include "stream/source_kinds.h"
#include "viewer/viewer_window.h"

namespace qor {

void StartViewerMusic(ViewerWindow& window, ViewerPlatform& platform) {
    if (window.options.muted) {
        window.muted = true;
        platform.SetMusicMuted(true);
        MarkViewerHeaderStale(window, platform);
    }
    // The result does not matter: without music the viewer works the same.
    if (window.options.musicPath.empty()) {
        platform.PlayModule(ThemeSongResource, platform.InstanceHandle(), 0);
    } else {
        PlayModuleFile(window, platform, window.options.musicPath, "no music plays");
    }
}

// The module is loaded once, with the reason when it is refused; what plays goes on then.
bool PlayModuleFile(ViewerWindow& window, ViewerPlatform& platform, const std::string& path,
                    const char* otherwise) {
    std::string reason;
    if (!platform.PlayModuleFile(path.c_str(), reason)) {
        platform.WriteError(path + ": " + reason + "; " + otherwise);
        ShowViewerNotice(window, platform, FileNameOf(path) + ": " + reason + "; " + otherwise);
        return false;
    }
    return true;
}

void ToggleViewerMute(ViewerWindow& window, ViewerPlatform& platform) {
    window.muted = !window.muted;
    platform.SetMusicMuted(window.muted);
    MarkViewerHeaderStale(window, platform);
}

}  // namespace qor
