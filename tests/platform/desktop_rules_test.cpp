// The small rules of the desktop stand-ins: key codes, the loop's timer, the video driver
// choice, message box line breaks and the window scale.
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <climits>

#include "platform/key_codes.h"
#include "platform/loop_timer.h"
#include "platform/message_box.h"
#include "platform/video_driver.h"
#include "platform/window_scale.h"

namespace qor {
namespace {

// Code 0 means the key has no translation, as for F2 or the space bar. Plus and equals share 0xBB
// while the keypad's plus has its own code, and both Enter keys give 0x0D. Letters move from SDL's
// lower case to upper case: 'a' is 0x61 and becomes 0x41.
TEST(KeyCodes, KeysTranslateToTheViewersCodes) {
    struct Case {
        SDL_Keycode key;
        uint32_t code;
    };
    const Case cases[] = {
        {SDLK_F1, 0x70},       {SDLK_KP_PLUS, 0x6B},  {SDLK_EQUALS, 0xBB}, {SDLK_PLUS, 0xBB},
        {SDLK_KP_MINUS, 0x6D}, {SDLK_MINUS, 0xBD},    {SDLK_p, 0x50},      {SDLK_x, 0x58},
        {SDLK_a, 0x41},        {SDLK_z, 0x5A},        {SDLK_0, 0x30},      {SDLK_9, 0x39},
        {SDLK_m, 0x4D},        {SDLK_ESCAPE, 0x1B},   {SDLK_UP, 0x26},     {SDLK_DOWN, 0x28},
        {SDLK_PAGEUP, 0x21},   {SDLK_PAGEDOWN, 0x22}, {SDLK_HOME, 0x24},   {SDLK_END, 0x23},
        {SDLK_LEFT, 0x25},     {SDLK_RIGHT, 0x27},    {SDLK_F2, 0},        {SDLK_KP_MULTIPLY, 0},
        {SDLK_RETURN, 0x0D},   {SDLK_KP_ENTER, 0x0D}, {SDLK_SPACE, 0},     {SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromKeycode(c.key), c.code) << c.key;
}

TEST(LoopTimer, FiresOncePerPeriodWithoutCatchingUp) {
    LoopTimer timer;
    // A timer that was never started gives no ticks and a wait of -1, told apart from 0 or more
    // milliseconds.
    EXPECT_EQ(LoopTimerWait(timer, 0, INT_MAX), -1);
    EXPECT_FALSE(TakeLoopTimerTick(timer, 1000));
    StartLoopTimer(timer, 25, 1000);
    struct Step {
        uint64_t now;
        bool fires;
        int32_t wait;  // afterwards
    };
    // Started at 1000 with period 25, the timer is due at 1025, 1050, 1075. The tick taken at 1051
    // leaves the next at 1075, hence a wait of 24. At 1200 the following grid point, 1100, has
    // passed as well, so the next tick is set to 1225.
    const Step steps[] = {
        {1000, false, 25}, {1024, false, 1}, {1025, true, 25}, {1025, false, 25},
        {1049, false, 1},  {1051, true, 24},  // late by 1: the next is still on the grid
        {1200, true, 25},                     // far behind: one tick, then a period from now
        {1225, true, 25},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.now);
        // The tick is taken before the wait is asked for, because taking it moves the due time
        // from which the wait is counted.
        EXPECT_EQ(TakeLoopTimerTick(timer, step.now), step.fires);
        EXPECT_EQ(LoopTimerWait(timer, step.now, INT_MAX), step.wait);
    }
}

TEST(LoopTimer, RestartsStopsAndTakesTheLongestPeriod) {
    LoopTimer timer;
    StartLoopTimer(timer, 5, 100);
    // Starting again drops the tick due at 105 and counts the new period from 103, so the next is
    // due at 153.
    StartLoopTimer(timer, 50, 103);
    EXPECT_FALSE(TakeLoopTimerTick(timer, 105));
    EXPECT_TRUE(TakeLoopTimerTick(timer, 153));
    StartLoopTimer(timer, 0xFFFFFFFF, 200);
    // This period does not fit in an int32_t, so the wait is cut to the limit passed in. The tick
    // itself still comes at the full period.
    EXPECT_EQ(LoopTimerWait(timer, 200, INT_MAX), INT_MAX);
    EXPECT_EQ(LoopTimerWait(timer, 200, 1000), 1000);
    // The ull suffix makes the sum 64 bits wide. In 32 bits, 200 + 0xFFFFFFFE would wrap to 198.
    EXPECT_FALSE(TakeLoopTimerTick(timer, 200 + 0xFFFFFFFEull));
    EXPECT_TRUE(TakeLoopTimerTick(timer, 200 + 0xFFFFFFFFull));
    StartLoopTimer(timer, 0, 10);
    EXPECT_TRUE(TakeLoopTimerTick(timer, 11));
    StopLoopTimer(timer);
    EXPECT_FALSE(TakeLoopTimerTick(timer, 1u << 30));
    EXPECT_EQ(LoopTimerWait(timer, 0, INT_MAX), -1);
}

// A null choice means no preference. An empty variable counts as unset in all three places, and a
// driver the user named is never overruled.
TEST(VideoDriver, X11IsPreferredOnlyOnAWaylandSessionWithX11) {
    struct Case {
        const char* wayland;
        const char* x11;
        const char* requested;
        const char* chosen;
    };
    const Case cases[] = {
        {"wayland-0", ":0", nullptr, "x11"},      {"wayland-0", ":0", "", "x11"},
        {"wayland-0", nullptr, nullptr, nullptr}, {"wayland-0", "", nullptr, nullptr},
        {nullptr, ":0", nullptr, nullptr},        {"", ":0", nullptr, nullptr},
        {"wayland-0", ":0", "wayland", nullptr},  {nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const char* chosen = PreferredVideoDriver(c.wayland, c.x11, c.requested);
        // EXPECT_STREQ accepts null pointers and holds two of them equal, but null and ""
        // different.
        EXPECT_STREQ(chosen, c.chosen);
    }
}

// "offscreen" and "dummy" start without showing anything, so they count only if the same name was
// requested; an empty request is no request. With no driver started the answer is false.
TEST(VideoDriver, DriversWithoutADisplayCountOnlyWhenAskedFor) {
    struct Case {
        const char* started;
        const char* requested;
        bool shows;
    };
    const Case cases[] = {
        {"x11", nullptr, true},    {"wayland", nullptr, true},       {"KMSDRM", nullptr, true},
        {"x11", "x11", true},      {"offscreen", nullptr, false},    {"dummy", nullptr, false},
        {"offscreen", "", false},  {"offscreen", "offscreen", true}, {"dummy", "dummy", true},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShowsWindows(c.started, c.requested), c.shows)
            << (c.started ? c.started : "none") << " / " << (c.requested ? c.requested : "none");
    }
}

// A carriage return and a line feed side by side, in either order, make one break, while the same
// character twice makes two. In "a\n\r\rb" the first two characters pair up and the last stands
// alone, which gives two breaks.
TEST(MessageBoxText, EveryKindOfLineBreakBecomesOne) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"-= Qor nFO Viewer v0.4 =-\n\r\n\rCoded by Drovane\n\r\n\rThx",
         "-= Qor nFO Viewer v0.4 =-\n\nCoded by Drovane\n\nThx"},
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {"a\nb", "a\nb"},
        {"a\n\nb", "a\n\nb"},
        {"a\r\rb", "a\n\nb"},
        {"a\r\n\r\nb", "a\n\nb"},
        {"a\n\r\rb", "a\n\nb"},
        {"\r", "\n"},
        {"", ""},
        {"Qor.nFO not foundz !", "Qor.nFO not foundz !"},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageBoxLines(c.text), c.shown);
}

// A request of 0 leaves the choice to the density. The step to 2 lies between 191.4 and 191.78, so
// a display just short of 192 counts as dense, and an unknown density of 0 gives 1. Other requests
// override the density and are held to 1 to 4: 9 becomes 4, and -1 becomes 1 even at 192.
TEST(WindowScale, AsAskedForElseTwiceOnDenseDisplays) {
    struct Case {
        int32_t requested;
        float dpi;
        int32_t scale;
    };
    const Case cases[] = {
        {0, 0.0f, 1},   {0, 96.0f, 1},   {0, 191.4f, 1}, {0, 191.78f, 2}, {0, 192.0f, 2},
        {0, 288.0f, 2}, {1, 288.0f, 1},  {2, 96.0f, 2},  {3, 0.0f, 3},    {4, 96.0f, 4},
        {4, 192.0f, 4}, {-1, 192.0f, 1}, {9, 96.0f, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseWindowScale(c.requested, c.dpi), c.scale) << c.requested << " " << c.dpi;
    }
}

// The window is 656 x 410 at scale 1, so scale 2 needs 1312 x 820: that screen just fits it, and
// one pixel less either way gives 1. On 1600 x 1000, scales 4 and 3 are 2624 and 1968 wide, so 2
// is left. A screen size of 0 x 0 changes nothing, and the scale never drops below 1, even if the
// window is still too large.
TEST(WindowScale, LoweredUntilTheWindowFitsTheScreen) {
    struct Case {
        int32_t scale;
        int32_t screenWidth;
        int32_t screenHeight;
        int32_t fitted;
    };
    const Case cases[] = {
        {4, 1600, 1000, 2}, {3, 1600, 1000, 2}, {2, 1600, 1000, 2}, {2, 1311, 1000, 1},
        {2, 1312, 820, 2},  {2, 1312, 819, 1},  {4, 2624, 1640, 4}, {4, 0, 0, 4},
        {1, 300, 200, 1},   {3, 2000, 1300, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitWindowScale(c.scale, 656, 410, c.screenWidth, c.screenHeight), c.fitted)
            << c.scale << " on " << c.screenWidth << " x " << c.screenHeight;
    }
}

}  // namespace
}  // namespace qor
