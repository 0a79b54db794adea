// qor-nfo-viewer [options] [FILE]: shows a text file (without FILE, Qor.nFO from the current
// folder) scrolling in a small window while the theme song or a chosen module plays.
#include <cstdio>

#include "platform/video_driver.h"
#include "viewer/command_line.h"
#include "viewer/desktop_platform.h"
#include "viewer/export_picture.h"

int main(int argc, char** argv) {
    const qor::CommandLine line = qor::ParseCommandLine(argc, argv);
    switch (line.kind) {
        case qor::CommandKind::Help:
            std::fputs(qor::UsageText().c_str(), stdout);
            return 0;
        case qor::CommandKind::Version:
            std::fputs(qor::VersionText().c_str(), stdout);
            return 0;
        case qor::CommandKind::Invalid:
            std::fprintf(stderr, "qor-nfo-viewer: %s\n%s", line.error.c_str(),
                         qor::UsageText().c_str());
            return qor::UsageExitCode;
        case qor::CommandKind::Run:
            break;
    }
    if (!line.options.exportPath.empty()) return qor::ExportTextPicture(line.options);
    qor::PreferX11OnWayland();
    qor::DesktopPlatform platform(line.options);
    return qor::RunProgram(platform);
}
