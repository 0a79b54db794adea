#include "viewer/program.h"

#include "viewer/viewer_texts.h"

namespace qor {
namespace {

void CreateDrawingObjects(DrawingObjects& objects, StartupPlatform& platform) {
    objects.backgroundBrush = PixelFromColorValue(BackgroundColor);
    objects.framePen = PixelFromColorValue(FrameColor);
    platform.CreateHeaderFont(objects.headerFont);
    platform.CreateTextFont(objects.textFont);
}

// In the order frame pen, background brush, header font, text font.
void DeleteDrawingObjects(DrawingObjects& objects, StartupPlatform& platform) {
    objects.framePen = 0;
    objects.backgroundBrush = 0;
    platform.DeleteHeaderFont(objects.headerFont);
    platform.DeleteTextFont(objects.textFont);
}

// The copy that holds the guard takes the file; one that does not answer is named, so that
// a start never ends without a word while nothing shows.
int HandOverToRunningCopy(StartupPlatform& platform) {
    if (platform.HandOverToRunningCopy()) return 0;
    const long process = platform.RunningCopyProcess();
    const std::string copy =
        process > 0 ? "another copy of the viewer (process " + std::to_string(process) + ")"
                    : "another copy of the viewer";
    const std::string fault = copy + " holds its lock but does not answer";
    const std::string file = platform.NamedTextFile();
    if (file.empty()) {
        platform.ShowStartupError("The viewer cannot start: " + fault + ".");
    } else {
        platform.ShowStartupError(file + " is not shown: " + fault + ".");
    }
    return SilentCopyExitCode;
}

}  // namespace

int RunProgram(StartupPlatform& platform) {
    if (platform.TakeInstanceGuard(HeaderText) == InstanceLockResult::AlreadyRunning) {
        return HandOverToRunningCopy(platform);
    }
    DrawingObjects objects;
    CreateDrawingObjects(objects, platform);
    const ViewerResult result = platform.RunViewer(objects);
    DeleteDrawingObjects(objects, platform);
    if (result == ViewerResult::NoWindow) return NoWindowExitCode;
    return result == ViewerResult::NamedTextMissing ? NamedTextMissingExitCode : 0;
}

}  // namespace qor
