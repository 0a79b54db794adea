// What the header shows beside its fixed text: the paused and muted marks at its right end,
// a notice in place of the text for a few seconds, and exactly the header of creation again
// once they are gone.
#include <gtest/gtest.h>

#include "platform/font_match.h"
#include "platform/virtual_keys.h"
#include "tests/viewer/text_fixtures.h"
#include "tests/viewer/window_fixture.h"

namespace qor {
namespace {

using testing::Bytes;

constexpr Pixel Grey = 0xD1D1D1;
constexpr Pixel Red = 0xFF0000;

class WindowHeaderTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        objects.backgroundBrush = PixelFromColorValue(BackgroundColor);
        objects.framePen = PixelFromColorValue(FrameColor);
        FontFile file;
        if (MatchFontFile({"Verdana", "sans-serif"}, HeaderFontWeight, file)) {
            CreateHeaderFont(objects.headerFont, file.path.c_str(), file.faceIndex,
                             HeaderFontHeight);
        }
        Create(Bytes("text"));
        created = window.canvas;
    }
    void TearDown() override { DeleteHeaderFont(objects.headerFont); }

    void Paint() { PaintViewerWindow(window, objects, platform); }
    // Pixels of the header band (rows 0..30) that differ from creation's, in columns
    // [left, right).
    int Changed(int32_t left = 0, int32_t right = 656) const {
        int changed = 0;
        for (int32_t y = 0; y <= HeaderBottom; ++y) {
            for (int32_t x = left; x < right; ++x) {
                changed += PixelAt(window.canvas, x, y) != PixelAt(created, x, y);
            }
        }
        return changed;
    }
    int RedIn(int32_t left, int32_t right) const {
        int red = 0;
        for (int32_t y = 2; y < HeaderBottom; ++y) {
            for (int32_t x = left; x < right; ++x) red += PixelAt(window.canvas, x, y) == Red;
        }
        return red;
    }

    Canvas created;
};

TEST_F(WindowHeaderTest, PausedAndMutedMarksStandAtTheRightEndAndGoAgain) {
    Paint();
    EXPECT_EQ(Changed(), 0) << "the first paint leaves the header of creation";
    HandleViewerKey(window, platform, VirtualKeyP);
    Paint();
    EXPECT_EQ(RedIn(643, 648), 4 * 9) << "two bars of 2 x 9 pixels";
    EXPECT_EQ(Changed(0, 620), 0) << "the header text stays as it is";
    HandleViewerKey(window, platform, VirtualKeyM);
    Paint();
    EXPECT_GT(RedIn(626, 637), 20);
    HandleViewerKey(window, platform, VirtualKeyP);
    Paint();
    EXPECT_EQ(RedIn(643, 648), 0);
    EXPECT_GT(RedIn(626, 637), 20);
    HandleViewerKey(window, platform, VirtualKeyM);
    Paint();
    EXPECT_EQ(Changed(), 0);
}

TEST_F(WindowHeaderTest, StartingMutedShowsTheMark) {
    ViewerOptions options;
    options.muted = true;
    Create(Bytes("text"), options);
    Paint();
    EXPECT_GT(RedIn(626, 637), 20);
}

TEST_F(WindowHeaderTest, ANoticeStandsInPlaceOfTheTextUntilItsTimerEnds) {
    if (objects.headerFont.face == nullptr) GTEST_SKIP() << "no header font";
    ShowViewerNotice(window, platform, "a short notice");
    EXPECT_EQ(platform.calls, (testing::Calls{"SetTimer 11 5000"}));
    Paint();
    EXPECT_GT(Changed(), 500);
    for (int32_t x = 0; x < 656; ++x) {
        ASSERT_EQ(PixelAt(window.canvas, x, 30), PixelAt(created, x, 30)) << "separator";
    }
    EXPECT_EQ(PixelAt(window.canvas, 1, 15), Red) << "the frame stays";
    EXPECT_EQ(PixelAt(window.canvas, 0, 15), Grey);
    EndViewerNotice(window, platform);
    Paint();
    EXPECT_EQ(Changed(), 0);
    EXPECT_EQ(platform.calls.back(), "KillTimer 11");
}

// 30 lines of 300 columns: Right and Left move it by 8 columns as far as its end, and a bar
// in the header shows where the area stands in its width.
TEST_F(WindowHeaderTest, AWideTextMovesSidewaysAndTheHeaderShowsWhere) {
    std::string wide;
    for (int line = 0; line < 30; ++line) wide += std::string(300, 'w') + "\r\n";
    Create(Bytes(wide));
    Paint();
    EXPECT_EQ(window.textColumns, 300);
    const auto bar = [&] {
        std::pair<int32_t, int32_t> span{-1, -1};
        for (int32_t x = 2; x < 654; ++x) {  // inside the frame
            if (PixelAt(window.canvas, x, 26) != Red || PixelAt(window.canvas, x, 27) != Red)
                continue;
            if (span.first < 0) span.first = x;
            span.second = x + 1;
        }
        return span;
    };
    // At the start: the area's 654 of the text's 2400 pixels.
    EXPECT_EQ(bar(), std::make_pair(2, 2 + 654 * 652 / 2400));
    HandleViewerKey(window, platform, VirtualKeyRight);
    EXPECT_EQ(window.textRect.left, -64);
    Paint();
    EXPECT_EQ(bar(), std::make_pair(2 + 64 * 652 / 2400, 2 + (64 + 654) * 652 / 2400));
    for (int press = 0; press < 40; ++press) HandleViewerKey(window, platform, VirtualKeyRight);
    EXPECT_EQ(window.textRect.left, 654 - 2400) << "the widest line's end meets the area's edge";
    Paint();
    EXPECT_EQ(bar().second, 654);
    HandleViewerKey(window, platform, VirtualKeyLeft);
    EXPECT_EQ(window.textRect.left, 654 - 2400 + 64);
    for (int press = 0; press < 40; ++press) HandleViewerKey(window, platform, VirtualKeyLeft);
    EXPECT_EQ(window.textRect.left, 0);

    // A text that fits stays where it is, and the header shows no bar.
    Create(Bytes(std::string(81, 'n') + "\r\n"));
    Paint();
    HandleViewerKey(window, platform, VirtualKeyRight);
    EXPECT_EQ(window.textRect.left, 0);
    EXPECT_EQ(bar().first, -1);
}

}  // namespace
}  // namespace qor
