/*
 * Runs the program's fixed sequence: take the instance guard, create the drawing objects, run the
 * viewer, delete the objects and turn the result into an exit code. The objects live in RunProgram
 * and are only lent to the viewer, so they must outlast RunViewer.
 */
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

}  // namespace

int RunProgram(StartupPlatform& platform) {
    // Only AlreadyRunning ends the run here; with any other result the viewer starts.
    if (platform.TakeInstanceGuard(HeaderText) == InstanceLockResult::AlreadyRunning) return 0;
    DrawingObjects objects;
    CreateDrawingObjects(objects, platform);
    const ViewerResult result = platform.RunViewer(objects);
    DeleteDrawingObjects(objects, platform);
    if (result == ViewerResult::NoWindow) return NoWindowExitCode;
    return result == ViewerResult::NamedTextMissing ? NamedTextMissingExitCode : 0;
}

}  // namespace qor
