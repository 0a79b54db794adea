// The program from start to end: the single-instance guard, the drawing objects, the viewer
// window as the program's one loop, and the objects' release.
#pragma once

#include <string>
#include <string_view>

#include "platform/instance_lock.h"
#include "viewer/drawing_objects.h"
#include "viewer/viewer_window.h"

namespace qor {

// Exit code when the window could not be created at all.
constexpr int NoWindowExitCode = 1;
// Exit code when the text file named on the command line could not be opened.
constexpr int NamedTextMissingExitCode = 1;
// Exit code when another copy holds the lock but does not answer.
constexpr int SilentCopyExitCode = 1;

class StartupPlatform {
public:
    // Takes the guard named name, held until the process ends.
    virtual InstanceLockResult TakeInstanceGuard(std::string_view name) = 0;
    // Another copy holds the guard: hands it the text file named on the command line (none:
    // only asks whether it answers). False when it does not answer.
    virtual bool HandOverToRunningCopy() = 0;
    // The process id of the copy that holds the guard, 0 when unknown.
    virtual long RunningCopyProcess() = 0;
    // The text file named on the command line; empty when none.
    virtual std::string NamedTextFile() = 0;
    // A fault before the window: the error box, and the text on the standard error stream.
    virtual void ShowStartupError(const std::string& text) = 0;
    virtual void CreateHeaderFont(HeaderFont& font) = 0;
    virtual void CreateTextFont(BitmapFont& font) = 0;
    // Runs the viewer window until it has closed.
    virtual ViewerResult RunViewer(const DrawingObjects& objects) = 0;
    virtual void DeleteHeaderFont(HeaderFont& font) = 0;
    virtual void DeleteTextFont(BitmapFont& font) = 0;

protected:
    ~StartupPlatform() = default;
};

// The process's exit code: 0 for a second copy that handed its file to the copy that runs
// (or, without a file, found it answering) and ends at once without creating anything, and
// for every run whose window was shown and closed or that found no Qor.nFO.
int RunProgram(StartupPlatform& platform);

}  // namespace qor
