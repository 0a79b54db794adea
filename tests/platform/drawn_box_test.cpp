// The message box the program draws itself: its size for the text, the lines and the button
// in their places, and nothing drawn outside them but the frame.
#include "platform/drawn_box.h"

#include <gtest/gtest.h>

#include "tests/platform/header_font_fixture.h"

namespace qor {
namespace {

constexpr Pixel Grey = 0xD1D1D1;
constexpr Pixel Red = 0xFF0000;

class DrawnBoxTest : public HeaderFontFixture {};

// The layout is checked by its rules rather than by fixed positions, since the font depends on the
// system: the lines stay in order, do not overlap and keep 10 pixels from the sides, and the
// button keeps 8 pixels from the last line and from the bottom edge.
TEST_F(DrawnBoxTest, TheBoxHoldsEveryLineAndTheButtonBelowThem) {
    struct Case {
        const char* text;
        size_t lines;
    };
    const Case cases[] = {
        {"Qor.nFO not foundz !", 1},
        {"", 1},
        {"first\n\nthird, after an empty line", 3},
        {"a rather long line of text that makes the box much wider than the smallest box", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DrawnBoxLayout layout = LayOutDrawnBox(font, c.text);
        ASSERT_EQ(layout.lines.size(), c.lines);
        ASSERT_EQ(layout.lineBoxes.size(), c.lines);
        EXPECT_GE(layout.width, 240);
        int32_t previousBottom = 0;
        for (size_t i = 0; i < c.lines; ++i) {
            const Rect& box = layout.lineBoxes[i];
            EXPECT_EQ(box.right - box.left, MeasureLine(font, layout.lines[i]));
            EXPECT_GE(box.left, 10);
            EXPECT_LE(box.right, layout.width - 10);
            EXPECT_GE(box.top, previousBottom);
            EXPECT_GE(box.bottom - box.top, font.cellHeight);
            previousBottom = box.bottom;
        }
        const Rect& button = layout.button;
        EXPECT_GE(button.top, previousBottom + 8);
        EXPECT_LE(button.bottom, layout.height - 8);
        // The button is centred to the pixel. An odd width leaves one column over, and it must
        // fall to the right: in a box 241 wide, a button 60 wide runs from 90 to 150, so the sum
        // is 240.
        EXPECT_EQ(button.left + button.right, layout.width - (layout.width % 2));
        EXPECT_TRUE(InsideRect(button, button.left, button.top));
        // A rectangle holds its left and top edges but not its right and bottom ones, so two that
        // share an edge have no pixel in common.
        EXPECT_FALSE(InsideRect(button, button.right, button.top));
        EXPECT_FALSE(InsideRect(button, button.left, button.bottom));
    }
}

TEST_F(DrawnBoxTest, InkOnlyInTheLinesTheButtonAndTheFrame) {
    const DrawnBoxLayout layout = LayOutDrawnBox(font, "Whatz\n\nthe hell");
    Canvas canvas;
    CreateCanvas(canvas, layout.width, layout.height);
    DrawDrawnBox(canvas, font, layout);
    const auto inkInside = [&](const Rect& rect) {
        int ink = 0;
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            for (int32_t x = rect.left; x < rect.right; ++x) ink += PixelAt(canvas, x, y) != Grey;
        }
        return ink;
    };
    int expectedInk = 0;
    for (const Rect& box : layout.lineBoxes) expectedInk += inkInside(box);
    EXPECT_GT(inkInside(layout.lineBoxes[0]), 20);
    EXPECT_EQ(inkInside(layout.lineBoxes[1]), 0) << "the empty line";
    EXPECT_GT(inkInside(layout.lineBoxes[2]), 20);
    const Rect& button = layout.button;
    const int buttonInk = inkInside(button);
    // A border one pixel thick. The four corners belong to two sides each and are taken off once:
    // a button of 60 by 20 gives 120 + 40 - 4 = 156.
    const int buttonFrame = 2 * (button.right - button.left) + 2 * (button.bottom - button.top) - 4;
    EXPECT_GT(buttonInk, buttonFrame + 10) << "OK is written in the button";
    EXPECT_EQ(PixelAt(canvas, button.left, button.top), Red);
    const int frame = 2 * layout.width + 2 * layout.height - 4;
    // The sum holds only while the areas do not overlap, or their ink would count twice. One stray
    // pixel makes the left side larger, and a gap in the frame makes it smaller.
    EXPECT_EQ(inkInside({0, 0, layout.width, layout.height}), frame + expectedInk + buttonInk)
        << "ink outside the lines, the button and the frame";
    EXPECT_EQ(PixelAt(canvas, 0, 0), Red);
    EXPECT_EQ(PixelAt(canvas, layout.width - 1, layout.height - 1), Red);
}

}  // namespace
}  // namespace qor
