// qor-nfo-viewer.exe [options] [FILE]: the viewer on Windows, with the options of the other
// systems' program.
#include <cstdio>

#include "viewer/command_line.h"
#include "viewer/windows_platform.h"

// Lets kind decide: help and version go to standard output with exit code 0, an error goes to
// standard error together with the usage, and only Run builds the platform. The platform lives
// until RunProgram has returned, and that result becomes the exit code.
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
    qor::WindowsPlatform platform(line.options);
    return qor::RunProgram(platform);
}
