// The keys and the wheel that move the text by hand, Esc, and M, which mutes and unmutes.
#include <gtest/gtest.h>

#include "platform/virtual_keys.h"
#include "tests/viewer/text_fixtures.h"
#include "tests/viewer/window_fixture.h"

namespace qor {
namespace {

using testing::Bytes;
using testing::Calls;
using testing::VariedLines;
using ViewerMovingTest = testing::WindowFixture;

constexpr int32_t AreaTop = 31;
constexpr int32_t AreaBottom = 408;
constexpr int32_t AreaHeight = AreaBottom - AreaTop;

// With VirtualKeyNone as key, notches goes to HandleViewerWheel; with a real key, notches is not
// used.
struct Move {
    const char* what;
    int lines;     // of the text
    int32_t from;  // the text's top before
    uint32_t key;  // VirtualKeyNone: the wheel turned by notches
    int32_t notches;
    int32_t to;  // the text's top after
};

// The top may range from AreaTop minus the text's height (text just above the area) to AreaBottom
// (text just below it). PgUp from 300 would give 300 + 377 = 677 and so stops at 408. A notch is
// three lines, so two notches towards the user give 100 - 2 * 27 = 46.
TEST_F(ViewerMovingTest, KeysAndWheelMoveTheTextWithinTheScrollsReach) {
    const int32_t tall = 100 * 9;
    // The billion-notch rows ask for 27,000,000,000 pixels, more than an int32_t holds, so the
    // distance has to be limited before it is stored as one.
    const Move moves[] = {
        {"Up: a line down", 100, 100, VirtualKeyUp, 0, 109},
        {"Down: a line up", 100, 100, VirtualKeyDown, 0, 91},
        {"PgUp: an area down", 100, 0, VirtualKeyPageUp, 0, AreaHeight},
        {"PgDn: an area up", 100, 100, VirtualKeyPageDown, 0, 100 - AreaHeight},
        {"Home: the first line at the top", 100, -500, VirtualKeyHome, 0, AreaTop},
        {"End: the last line at the bottom", 100, 100, VirtualKeyEnd, 0, AreaBottom - tall},
        {"wheel away: three lines down", 100, 100, VirtualKeyNone, 1, 127},
        {"wheel towards: three lines up", 100, 100, VirtualKeyNone, -1, 73},
        {"wheel, two notches", 100, 100, VirtualKeyNone, -2, 46},
        // No further than the timer's scroll goes.
        {"Up below the area", 100, AreaBottom - 4, VirtualKeyUp, 0, AreaBottom},
        {"PgUp far", 100, 300, VirtualKeyPageUp, 0, AreaBottom},
        {"Down above the area", 100, AreaTop - tall + 3, VirtualKeyDown, 0, AreaTop - tall},
        {"a big wheel turn", 100, 0, VirtualKeyNone, -1000000000, AreaTop - tall},
        {"a big wheel turn away", 100, 0, VirtualKeyNone, 1000000000, AreaBottom},
        {"Home on a short text", 3, 200, VirtualKeyHome, 0, AreaTop},
        {"End on a short text", 3, 200, VirtualKeyEnd, 0, AreaBottom - 27},
        {"End on an empty text", 0, 200, VirtualKeyEnd, 0, AreaBottom},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        Create(VariedLines(m.lines));
        PutTextAt(m.from);
        const int32_t height = window.textRect.bottom - window.textRect.top;
        if (m.key == VirtualKeyNone) {
            HandleViewerWheel(window, platform, m.notches);
        } else {
            HandleViewerKey(window, platform, m.key);
        }
        EXPECT_EQ(window.textRect.top, m.to);
        EXPECT_EQ(window.textRect.bottom - window.textRect.top, height);
        EXPECT_EQ(window.textRect.left, 0);
        EXPECT_EQ(platform.paintRequests, 1);
        EXPECT_TRUE(platform.calls.empty()) << "the timer and the music are not touched";
        // The step keeps its value from creation even when the text was moved up, so a move by
        // hand never turns the scroll.
        EXPECT_EQ(window.scrollStep, 1);
    }
}

// After a move the timer's scroll goes on from the new place in the direction it had, also
// while paused once resumed.
TEST_F(ViewerMovingTest, TheScrollGoesOnFromWhereTheTextWasMoved) {
    Create(VariedLines(100));
    // The top starts at 408 with a step of 1: the first tick takes it to 409 and turns the step to
    // -1, and the other nine bring it to 400.
    for (int tick = 0; tick < 10; ++tick) ScrollViewerText(window, platform);
    ASSERT_EQ(window.scrollStep, -1);
    HandleViewerKey(window, platform, VirtualKeyHome);
    ScrollViewerText(window, platform);
    EXPECT_EQ(window.textRect.top, AreaTop - 1);
    EXPECT_EQ(window.scrollStep, -1);

    HandleViewerKey(window, platform, VirtualKeyP);
    // A paused text still moves at once, here to 408 - 900 = -492, while scrolling stays 0. The
    // first tick after resuming gives -493.
    HandleViewerKey(window, platform, VirtualKeyEnd);
    EXPECT_EQ(window.textRect.top, AreaBottom - 900);
    EXPECT_EQ(window.scrolling, 0);
    HandleViewerKey(window, platform, VirtualKeyP);
    ScrollViewerText(window, platform);
    EXPECT_EQ(window.textRect.top, AreaBottom - 901);

    // Moved to where the scroll turns: it turns there as it would have.
    PutTextAt(AreaTop - 900 + 5);
    // From -864 PgDn would reach -1241 but stops at -869, where the text's bottom meets the area's
    // top. The next tick goes one pixel past that edge, to -870, and turns the step.
    HandleViewerKey(window, platform, VirtualKeyPageDown);
    ScrollViewerText(window, platform);
    EXPECT_EQ(window.textRect.top, AreaTop - 901);
    EXPECT_EQ(window.scrollStep, 1);
}

TEST_F(ViewerMovingTest, EscClosesAsXDoes) {
    Create(VariedLines(5));
    HandleViewerKey(window, platform, VirtualKeyEscape);
    // The list is compared in order: the timer stops before the text is unmapped and closed, and
    // the dialog ends last.
    EXPECT_EQ(platform.calls,
              (Calls{"KillTimer 10", "PlayModule 0 0 0", "UnmapText", "CloseText", "EndDialog 0"}));
    EXPECT_TRUE(platform.dialogEnded);
}

TEST_F(ViewerMovingTest, MMutesAndUnmutesAndChangesNothingElse) {
    struct Case {
        bool startMuted;
        Calls calls;  // for M pressed three times
    };
    const Case cases[] = {
        {false, {"SetMusicMuted 1", "SetMusicMuted 0", "SetMusicMuted 1"}},
        {true, {"SetMusicMuted 0", "SetMusicMuted 1", "SetMusicMuted 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startMuted);
        ViewerOptions options;
        options.muted = c.startMuted;
        Create(Bytes("text"), options);
        const Rect text = window.textRect;
        // An odd number of presses leaves the window in the opposite state to the one it started
        // in, which the check of muted relies on.
        for (int press = 0; press < 3; ++press) HandleViewerKey(window, platform, VirtualKeyM);
        EXPECT_EQ(platform.calls, c.calls);
        EXPECT_EQ(window.muted, !c.startMuted);
        EXPECT_EQ(window.textRect, text);
        EXPECT_EQ(window.timerPeriod, 25);
        EXPECT_EQ(window.scrolling, 1);
    }
}

}  // namespace
}  // namespace qor
