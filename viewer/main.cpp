// qor-nfo-viewer: shows Qor.nFO from the current folder scrolling in a small window while
// the embedded theme song plays. No command line, no settings, no files written.
#include "platform/video_driver.h"
#include "viewer/desktop_platform.h"

int main() {
    qor::PreferX11OnWayland();
    qor::DesktopPlatform platform;
    return qor::RunProgram(platform);
}
