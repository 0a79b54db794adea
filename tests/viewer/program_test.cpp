// The program's start and end: the single-instance guard first, then the drawing objects,
// the window, and the objects' release, with the exit codes.
#include "viewer/program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qor {
namespace {

using Calls = std::vector<std::string>;

class FakeStartupPlatform final : public StartupPlatform {
public:
    InstanceLockResult guard = InstanceLockResult::Acquired;
    ViewerResult viewer = ViewerResult::Closed;
    bool copyAnswers = true;
    long copyProcess = 0;
    std::string file;
    Calls calls;
    DrawingObjects seen;

    InstanceLockResult TakeInstanceGuard(std::string_view name) override {
        calls.push_back("TakeInstanceGuard " + std::string(name));
        return guard;
    }
    bool HandOverToRunningCopy() override {
        calls.push_back("HandOverToRunningCopy");
        return copyAnswers;
    }
    long RunningCopyProcess() override { return copyProcess; }
    std::string NamedTextFile() override { return file; }
    void ShowStartupError(const std::string& text) override {
        calls.push_back("ShowStartupError " + text);
    }
    void CreateHeaderFont(HeaderFont&) override { calls.push_back("CreateHeaderFont"); }
    void CreateTextFont(BitmapFont&) override { calls.push_back("CreateTextFont"); }
    ViewerResult RunViewer(const DrawingObjects& objects) override {
        calls.push_back("RunViewer");
        // The two colours are copied during the call, so the test can check what the window was
        // given after RunProgram has returned.
        seen.backgroundBrush = objects.backgroundBrush;
        seen.framePen = objects.framePen;
        return viewer;
    }
    void DeleteHeaderFont(HeaderFont&) override { calls.push_back("DeleteHeaderFont"); }
    void DeleteTextFont(BitmapFont&) override { calls.push_back("DeleteTextFont"); }
};

// The guard's name is compared in full, so a changed character in the title or key list fails
// these tests.
const std::string GuardCall =
    "TakeInstanceGuard -= Qor NFO Viewer v0.4 =-  |  F1 for about  |  + for faster  | - for "
    "slower  |  P for pause  |  X for exit";

TEST(Program, ASecondCopyHandsItsFileOverAndEndsAtOnceWithNothingCreated) {
    // With or without a named file the handover is the last call: no error box, no fonts, and exit
    // code 0.
    for (const char* file : {"", "/home/someone/other.nfo"}) {
        FakeStartupPlatform platform;
        platform.guard = InstanceLockResult::AlreadyRunning;
        platform.file = file;
        EXPECT_EQ(RunProgram(platform), 0);
        EXPECT_EQ(platform.calls, (Calls{GuardCall, "HandOverToRunningCopy"}));
    }
}

TEST(Program, ACopyThatHoldsTheLockButDoesNotAnswerIsNamed) {
    struct Case {
        const char* file;
        long process;
        const char* message;
    };
    // The file and the process vary independently in the message. A named file replaces the
    // general opening with "other.nfo is not shown", and process 0 stands for an unknown one, so
    // the bracketed number is left out.
    const Case cases[] = {
        {"", 4242,
         "The viewer cannot start: another copy of the viewer (process 4242) holds its lock but "
         "does not answer."},
        {"other.nfo", 0,
         "other.nfo is not shown: another copy of the viewer holds its lock but does not "
         "answer."},
    };
    for (const Case& c : cases) {
        FakeStartupPlatform platform;
        platform.guard = InstanceLockResult::AlreadyRunning;
        platform.copyAnswers = false;
        platform.copyProcess = c.process;
        platform.file = c.file;
        EXPECT_EQ(RunProgram(platform), SilentCopyExitCode);
        EXPECT_EQ(platform.calls, (Calls{GuardCall, "HandOverToRunningCopy",
                                         std::string("ShowStartupError ") + c.message}));
    }
}

TEST(Program, RunsTheWindowBetweenCreatingAndDeletingTheObjects) {
    struct Case {
        const char* what;
        InstanceLockResult guard;
        ViewerResult viewer;
        int exitCode;
    };
    // A missing default text still ends with 0, while a missing named text and a missing window
    // have exit codes of their own. In the last case the guard is Unavailable rather than
    // AlreadyRunning, and the program starts as usual.
    const Case cases[] = {
        {"closed", InstanceLockResult::Acquired, ViewerResult::Closed, 0},
        {"no text file", InstanceLockResult::Acquired, ViewerResult::TextMissing, 0},
        {"the named text file missing", InstanceLockResult::Acquired,
         ViewerResult::NamedTextMissing, NamedTextMissingExitCode},
        {"no window", InstanceLockResult::Acquired, ViewerResult::NoWindow, NoWindowExitCode},
        {"no lock file to be had", InstanceLockResult::Unavailable, ViewerResult::Closed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeStartupPlatform platform;
        platform.guard = c.guard;
        platform.viewer = c.viewer;
        EXPECT_EQ(RunProgram(platform), c.exitCode);
        // The same list holds for each case, so the fonts are deleted even when no window could be
        // made.
        const Calls expected = {GuardCall,   "CreateHeaderFont", "CreateTextFont",
                                "RunViewer", "DeleteHeaderFont", "DeleteTextFont"};
        EXPECT_EQ(platform.calls, expected);
        EXPECT_EQ(platform.seen.backgroundBrush, 0xD1D1D1u);
        EXPECT_EQ(platform.seen.framePen, 0xFF0000u);
    }
}

}  // namespace
}  // namespace qor
