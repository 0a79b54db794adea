// The viewer window's rules against a stand-in platform: creation, scrolling, keys, closing.
#include "viewer/viewer_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/virtual_keys.h"
#include "tests/viewer/fake_viewer_platform.h"
#include "tests/viewer/text_fixtures.h"
#include "viewer/viewer_texts.h"

namespace qor {
namespace {

using testing::Bytes;
using testing::FakeViewerPlatform;
using testing::VariedLines;
using Calls = std::vector<std::string>;

// The fixed about text, then the paragraph with the keys the header leaves out.
const std::string AboutCall =
    "ShowMessage information [-= Qor nFO Viewer v0.4 =-\n\r\n\rCoded by Drovane\n\r\n\rThx to "
    "Pell and Kestrin for the comment" +
    std::string(AboutKeysText) + "] [Qor nFO Viewer]";
// Closing is compared as one ordered list: the timer stops first, the text is unmapped before its
// file is closed, and the dialog ends last.
const Calls CloseCalls = {"KillTimer 10", "PlayModule 0 0 0", "UnmapText", "CloseText",
                          "EndDialog 0"};

// Tests with one scenario use these members, which the framework builds anew for each test. Tests
// that loop over cases make their own window and platform, so that no state passes from one case
// to the next.
class ViewerWindowTest : public ::testing::Test {
protected:
    // Creates the window on text, then forgets the calls made so far.
    void Create(const std::vector<uint8_t>& text) {
        // The text has to be in the platform before LoadNfoFile reads it, and InitViewerWindow
        // needs the loaded text to size the text rectangle.
        platform.text = text;
        ASSERT_TRUE(LoadNfoFile(window, platform));
        InitViewerWindow(window, objects, platform);
        // Dropping the creation calls lets a test compare the list with just what its own keys or
        // ticks caused.
        platform.calls.clear();
    }
    void Press(uint32_t key) { HandleViewerKey(window, platform, key); }

    FakeViewerPlatform platform;
    DrawingObjects objects;
    ViewerWindow window;
};

TEST_F(ViewerWindowTest, CreationRunsInOrderAndStartsTheMusicLast) {
    platform.text = Bytes("one\r\ntwo\r\nthree");
    EXPECT_EQ(RunViewerWindow(window, objects, platform), ViewerResult::Closed);
    // The text is opened before the window is created, and the music starts after the timer but
    // before the window is shown and the loop runs.
    const Calls expected = {"OpenText Qor.nFO", "CreateWindow 656x410",
                            "SetBigIcon 300",   "SetTitle Qor.nFO - Qor NFO Viewer",
                            "SetTimer 10 25",   "PlayModule 999 23130 0",
                            "ShowWindow",       "RunMessageLoop"};
    EXPECT_EQ(platform.calls, expected);
}

TEST_F(ViewerWindowTest, CreationPlacesTheTextJustBelowTheTextArea) {
    Create(Bytes("one\r\ntwo\r\nthree"));
    EXPECT_EQ(window.clientRect, (Rect{0, 0, 656, 410}));
    EXPECT_EQ(window.textArea, (Rect{2, 31, 654, 408}));
    EXPECT_EQ(window.canvas.clip, window.textArea);
    // The top equals the area's bottom, so no row shows yet. Two line breaks make three lines of 9
    // pixels, which puts the bottom at 408 + 27 = 435; the last line counts without a break of its
    // own.
    EXPECT_EQ(window.textRect, (Rect{0, 408, 649, 408 + 3 * 9}));
    // A positive step moves the text down, so the first tick goes from 408 to 409 before the
    // direction turns.
    EXPECT_EQ(window.scrollStep, 1);
    EXPECT_EQ(window.timerPeriod, 25);
    EXPECT_EQ(window.savedPeriod, 25);
    EXPECT_EQ(window.scrolling, 1);
    EXPECT_EQ(window.timerId, 10u);
}

TEST_F(ViewerWindowTest, MissingTextShowsTheBoxAndNeitherWindowNorMusic) {
    platform.textExists = false;
    EXPECT_EQ(RunViewerWindow(window, objects, platform), ViewerResult::TextMissing);
    // The list ends with the error box: no window, timer or music call follows, and there is no
    // text to release.
    const Calls expected = {"OpenText Qor.nFO",
                            "ShowMessage error [Qor.nFO not foundz !] [Whatz the hell]"};
    EXPECT_EQ(platform.calls, expected);
}

TEST_F(ViewerWindowTest, NoWindowReleasesTheTextAndStartsNothing) {
    platform.text = Bytes("text");
    platform.windowCreatable = false;
    EXPECT_EQ(RunViewerWindow(window, objects, platform), ViewerResult::NoWindow);
    // The text is already mapped when the window fails, so it must be released here. No KillTimer
    // appears because the timer was never started.
    const Calls expected = {"OpenText Qor.nFO", "CreateWindow 656x410", "UnmapText", "CloseText"};
    EXPECT_EQ(platform.calls, expected);
}

TEST_F(ViewerWindowTest, TheMusicsResultChangesNothing) {
    // Both results must leave the same state: one tick moves the top from 408 to 409 and asks for
    // one paint.
    for (const uint32_t result : {0u, 1u}) {
        SCOPED_TRACE(result);
        FakeViewerPlatform fake;
        fake.playResult = result;
        fake.text = Bytes("line");
        ViewerWindow created;
        ASSERT_TRUE(LoadNfoFile(created, fake));
        InitViewerWindow(created, objects, fake);
        ScrollViewerText(created, fake);
        EXPECT_EQ(created.textRect.top, 409);
        EXPECT_EQ(created.scrolling, 1);
        EXPECT_EQ(fake.paintRequests, 1);
    }
}

// The tops at which the scroll direction changed, over ticks timer ticks.
std::vector<int32_t> TurningTops(ViewerWindow& window, FakeViewerPlatform& platform, int ticks) {
    std::vector<int32_t> turns;
    for (int tick = 0; tick < ticks; ++tick) {
        const int32_t step = window.scrollStep;
        ScrollViewerText(window, platform);
        // The step is read before the tick and compared after it, so the recorded top is the one
        // reached by the very tick that turned.
        if (window.scrollStep != step) turns.push_back(window.textRect.top);
    }
    return turns;
}

TEST_F(ViewerWindowTest, TextTurnsOnlyOnceItHasLeftTheArea) {
    struct Case {
        int lines;
        const char* what;
    };
    // The area is 408 - 31 = 377 pixels high. 41 lines make 369 pixels and just fit, while 42 make
    // 378 and do not, so the cases lie on both sides of that limit.
    const Case cases[] = {{0, "empty"},
                          {1, "one line"},
                          {41, "shorter than the area"},
                          {42, "just taller"},
                          {200, "far taller"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeViewerPlatform fake;
        fake.text = VariedLines(c.lines);
        ViewerWindow created;
        ASSERT_TRUE(LoadNfoFile(created, fake));
        InitViewerWindow(created, objects, fake);
        const int32_t height = c.lines * 9;
        const int32_t upTurn = 31 - height;  // bottom edge at the area's top
        const int32_t travel = 408 - upTurn;
        const std::vector<int32_t> expected = {409, upTurn, 408, upTurn, 408};
        // One tick reaches 409, travel + 1 ticks lead from there to the upper turn, and three more
        // trips take travel ticks each. For one line the upper turn is at 31 - 9 = 22 and travel
        // is 386, which gives 1546 ticks. The fifth turn falls on the last tick.
        EXPECT_EQ(TurningTops(created, fake, 1 + 4 * travel + 1), expected);
        // Top and bottom have to move together; a height that drifted would shift the later turns.
        EXPECT_EQ(created.textRect.bottom - created.textRect.top, height);
    }
}

TEST_F(ViewerWindowTest, EveryTickMovesOnePixelAndAsksForAPaint) {
    Create(VariedLines(3));
    ScrollViewerText(window, platform);
    EXPECT_EQ(window.textRect, (Rect{0, 409, 649, 436}));
    // The move comes before the turn: the rectangle is already at 409 when the step becomes -1,
    // and the next tick brings it back to 408.
    EXPECT_EQ(window.scrollStep, -1);
    ScrollViewerText(window, platform);
    EXPECT_EQ(window.textRect, (Rect{0, 408, 649, 435}));
    EXPECT_EQ(platform.paintRequests, 2);
    // Paint requests are counted apart from the call list, so an empty list shows that a tick does
    // not restart the timer.
    EXPECT_TRUE(platform.calls.empty());
}

struct SpeedCase {
    std::vector<uint32_t> keys;
    int32_t period;    // timerPeriod afterwards
    int32_t saved;     // savedPeriod afterwards
    Calls timerCalls;  // every call made
};

TEST_F(ViewerWindowTest, SpeedKeysStepByFiveWithinTheLimits) {
    const uint32_t add = VirtualKeyAdd, plus = VirtualKeyPlus, sub = VirtualKeySubtract,
                   minus = VirtualKeyMinus;
    // The period starts at 25 and a lower one is faster. Four steps of + reach 5 and five steps of
    // - reach 50; further presses add no call. The keypad keys and the main ones must act alike.
    const SpeedCase cases[] = {
        {{add}, 20, 20, {"SetTimer 10 20"}},
        {{plus}, 20, 20, {"SetTimer 10 20"}},
        {{sub}, 30, 30, {"SetTimer 10 30"}},
        {{minus}, 30, 30, {"SetTimer 10 30"}},
        {{add, plus, add, plus},
         5,
         5,
         {"SetTimer 10 20", "SetTimer 10 15", "SetTimer 10 10", "SetTimer 10 5"}},
        // At the limits nothing changes and the timer is not restarted.
        {{add, add, add, add, add, plus},
         5,
         5,
         {"SetTimer 10 20", "SetTimer 10 15", "SetTimer 10 10", "SetTimer 10 5"}},
        {{sub, sub, sub, sub, sub, sub, minus},
         50,
         50,
         {"SetTimer 10 30", "SetTimer 10 35", "SetTimer 10 40", "SetTimer 10 45",
          "SetTimer 10 50"}},
        {{add, sub}, 25, 25, {"SetTimer 10 20", "SetTimer 10 25"}},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        ViewerWindow created;
        FakeViewerPlatform fake;
        fake.text = Bytes("x");
        ASSERT_TRUE(LoadNfoFile(created, fake));
        InitViewerWindow(created, objects, fake);
        fake.calls.clear();
        for (const uint32_t key : c.keys) HandleViewerKey(created, fake, key);
        EXPECT_EQ(created.timerPeriod, c.period);
        EXPECT_EQ(created.savedPeriod, c.saved);
        EXPECT_EQ(fake.calls, c.timerCalls);
    }
}

TEST_F(ViewerWindowTest, PauseTakesTheLongestPeriodAndResumesAtTheSavedOne) {
    const uint32_t p = VirtualKeyP, faster = VirtualKeyAdd, slower = VirtualKeyMinus;
    // Pausing sets timerPeriod to -1, which reaches the timer as the unsigned value 4294967295,
    // while savedPeriod keeps the speed. In the fifth case the saved period goes 25, 20, 15, 20
    // without a timer call, and the second P then restarts the timer at 20.
    const SpeedCase cases[] = {
        {{p}, -1, 25, {"SetTimer 10 4294967295"}},
        {{p, p}, 25, 25, {"SetTimer 10 4294967295", "SetTimer 10 25"}},
        {{faster, faster, p, p},
         15,
         15,
         {"SetTimer 10 20", "SetTimer 10 15", "SetTimer 10 4294967295", "SetTimer 10 15"}},
        // While paused, + and - change the period the pause returns to, and nothing else.
        {{p, faster}, -1, 20, {"SetTimer 10 4294967295"}},
        {{p, faster, faster, slower, p}, 20, 20, {"SetTimer 10 4294967295", "SetTimer 10 20"}},
        {{p, slower, slower, slower, slower, slower, slower, p},
         50,
         50,
         {"SetTimer 10 4294967295", "SetTimer 10 50"}},
        {{faster, faster, faster, faster, p, faster, p},
         5,
         5,
         {"SetTimer 10 20", "SetTimer 10 15", "SetTimer 10 10", "SetTimer 10 5",
          "SetTimer 10 4294967295", "SetTimer 10 5"}},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        ViewerWindow created;
        FakeViewerPlatform fake;
        fake.text = Bytes("x");
        ASSERT_TRUE(LoadNfoFile(created, fake));
        InitViewerWindow(created, objects, fake);
        fake.calls.clear();
        for (const uint32_t key : c.keys) HandleViewerKey(created, fake, key);
        EXPECT_EQ(created.timerPeriod, c.period);
        EXPECT_EQ(created.savedPeriod, c.saved);
        // A period of -1 and scrolling 0 must go together, as both describe the pause.
        EXPECT_EQ(created.scrolling, c.period == -1 ? 0 : 1);
        EXPECT_EQ(fake.calls, c.timerCalls);
    }
}

TEST_F(ViewerWindowTest, F1ShowsTheAboutBoxAndChangesNothingElse) {
    Create(Bytes("x"));
    Press(VirtualKeyF1);
    // The box is the single call, so the timer is neither stopped nor restarted around it.
    EXPECT_EQ(platform.calls, Calls{AboutCall});
    EXPECT_EQ(window.timerPeriod, 25);
    EXPECT_EQ(window.scrolling, 1);
}

TEST_F(ViewerWindowTest, OtherKeysAreIgnored) {
    const uint32_t others[] = {
        VirtualKeyNone,   'A', 'Q', '0', 0x71 /* F2 */, 0x6A /* pad * */, 0xBC /* , */,
        0x0D /* Enter */, 0x20};
    for (const uint32_t key : others) {
        SCOPED_TRACE(key);
        // Create runs again for each key, so each one meets the starting state and an empty call
        // list.
        Create(VariedLines(5));
        const Rect text = window.textRect;
        Press(key);
        EXPECT_TRUE(platform.calls.empty());
        EXPECT_EQ(window.textRect, text);
        EXPECT_EQ(window.timerPeriod, 25);
        EXPECT_EQ(window.scrolling, 1);
        // Closing empties the canvas, so remaining pixels show that the key did not close the
        // window.
        EXPECT_FALSE(window.canvas.pixels.empty());
    }
}

TEST_F(ViewerWindowTest, XClosesInOrder) {
    Create(VariedLines(5));
    Press(VirtualKeyX);
    EXPECT_EQ(platform.calls, CloseCalls);
    EXPECT_EQ(window.textRect, Rect{});
    EXPECT_TRUE(window.canvas.pixels.empty());
    EXPECT_EQ(window.file.view, nullptr);
    // The descriptor has to become -1 rather than 0, since 0 is a valid descriptor.
    EXPECT_EQ(window.file.descriptor, -1);
}

TEST_F(ViewerWindowTest, TheWindowManagersCloseRequestClosesLikeX) {
    platform.text = VariedLines(5);
    // The function stands in for the message loop and receives the window's own event handlers, so
    // the request takes the same route as a real one.
    platform.loop = [](HostEvents& events) { events.OnCloseRequest(); };
    EXPECT_EQ(RunViewerWindow(window, objects, platform), ViewerResult::Closed);
    // The list also holds the creation calls, so just its last entries are compared. The cast
    // makes the size signed before it is subtracted from the iterator.
    const Calls tail(platform.calls.end() - static_cast<long>(CloseCalls.size()),
                     platform.calls.end());
    EXPECT_EQ(tail, CloseCalls);
    EXPECT_TRUE(platform.dialogEnded);
}

TEST_F(ViewerWindowTest, TheLoopsEventsReachTheirHandlers) {
    platform.text = VariedLines(5);
    // Each event leaves its own mark: the timer one paint request, the paint a presented canvas
    // 656 wide, + a period of 20, and X the ended dialog. X comes last because closing releases
    // the text and the canvas.
    platform.loop = [](HostEvents& events) {
        events.OnTimer(ScrollTimerEvent);
        events.OnPaint();
        events.OnKeyDown(VirtualKeyAdd);
        events.OnKeyDown(VirtualKeyX);
    };
    RunViewerWindow(window, objects, platform);
    EXPECT_EQ(platform.paintRequests, 1);
    EXPECT_EQ(platform.presented.width, 656);
    // The period is still 20 after the close, because closing stops the timer with KillTimer and
    // sets no new period.
    EXPECT_EQ(platform.lastTimerPeriod, 20u);
    EXPECT_TRUE(platform.dialogEnded);
}

}  // namespace
}  // namespace qor
