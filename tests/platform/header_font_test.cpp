// The header font: its cell, its measure, and one centred line drawn in red on grey.
#include "platform/header_font.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/header_font_fixture.h"

namespace qor {
namespace {

constexpr Pixel Grey = 0xD1D1D1;
constexpr Pixel Red = 0xFF0000;
constexpr const char* Header =
    "-= Qor NFO Viewer v0.4 =-  |  F1 for about  |  + for faster  | - for slower  |  P for "
    "pause  |  X for exit";

class HeaderFontTest : public HeaderFontFixture {
protected:
    void SetUp() override {
        HeaderFontFixture::SetUp();
        // A skip or a failed ASSERT in the base class returns only from that function, so it has
        // to be looked for here before the canvas is made.
        if (IsSkipped() || HasFatalFailure()) return;
        CreateCanvas(canvas, 656, 410);
        FillRect(canvas, canvas.clip, Grey);
    }

    // The smallest rectangle holding every pixel that is no longer grey.
    Rect InkBounds() const {
        // Starts inside out, so that the first inked pixel replaces all four sides. With no ink it
        // stays that way: left is the canvas width and right is 0.
        Rect bounds{canvas.width, canvas.height, 0, 0};
        for (int32_t y = 0; y < canvas.height; ++y) {
            for (int32_t x = 0; x < canvas.width; ++x) {
                if (PixelAt(canvas, x, y) == Grey) continue;
                bounds = {std::min(bounds.left, x), std::min(bounds.top, y),
                          std::max(bounds.right, x + 1), std::max(bounds.bottom, y + 1)};
            }
        }
        return bounds;
    }

    Canvas canvas;
};

TEST_F(HeaderFontTest, CellIsThirteenPixels) {
    EXPECT_EQ(font.cellHeight, 13);
    EXPECT_GT(font.ascent, 6);
    EXPECT_LT(font.ascent, 13);
}

TEST_F(HeaderFontTest, MeasureAddsTheAdvances) {
    EXPECT_EQ(MeasureLine(font, ""), 0);
    EXPECT_GT(MeasureLine(font, "W"), 0);
    // Fonts often kern this pair, so equality shows that the measure is the plain sum of the
    // advances.
    EXPECT_EQ(MeasureLine(font, "AV"), MeasureLine(font, "A") + MeasureLine(font, "V"));
    const int32_t width = MeasureLine(font, Header);
    EXPECT_GT(width, 400);
    EXPECT_LT(width, 652);
}

TEST_F(HeaderFontTest, LineIsCentredInItsBoxInRedOverGrey) {
    const Rect box{1, 1, 655, 30};
    DrawLineCentred(canvas, font, Header, box, Red);
    const Rect ink = InkBounds();
    // The 13-pixel cell is centred in height: 1 + (29 - 13) / 2 = 9, so the ink must lie in rows 9
    // to 21.
    const int32_t cellTop = box.top + (box.bottom - box.top - 13) / 2;
    EXPECT_GE(ink.top, cellTop);
    EXPECT_LE(ink.bottom, cellTop + 13);
    EXPECT_LE(std::abs((ink.left - box.left) - (box.right - ink.right)), 3)
        << ink.left << ".." << ink.right;
    bool pureRed = false;
    for (const Pixel pixel : canvas.pixels) {
        if (pixel == Grey) continue;
        // Smoothed edges mix red into the grey; half and half gives about 0xE86868. Red therefore
        // climbs from 0xD1 to 0xFF while green and blue fall together from 0xD1 to 0.
        const uint32_t r = pixel >> 16, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        ASSERT_EQ(g, b) << std::hex << pixel;  // a mix of red and grey only
        ASSERT_GE(r, 0xD1u);
        ASSERT_LT(g, 0xD1u);
        pureRed |= pixel == Red;
    }
    EXPECT_TRUE(pureRed);
}

TEST_F(HeaderFontTest, DrawingKeepsToTheClipNotToTheBox) {
    IntersectClip(canvas, {100, 0, 300, 410});
    // More than 400 pixels centred on column 200 reach past both 100 and 300, so the ink ends
    // exactly where the clip does.
    DrawLineCentred(canvas, font, Header, {200, 1, 201, 30}, Red);  // far wider than its box
    const Rect ink = InkBounds();
    EXPECT_EQ(ink.left, 100);
    EXPECT_EQ(ink.right, 300);
}

// Uses no fixture, so it also runs where the system has no fonts. A failed creation must leave
// both handles null, and measuring and drawing must then accept such a font.
TEST(HeaderFontWithoutFace, DrawsAndMeasuresNothing) {
    HeaderFont font;
    EXPECT_FALSE(CreateHeaderFont(font, "/nonexistent/font.ttf", 0, 13));
    EXPECT_EQ(font.face, nullptr);
    EXPECT_EQ(font.library, nullptr);
    Canvas canvas;
    CreateCanvas(canvas, 20, 20);
    DrawLineCentred(canvas, font, "text", canvas.clip, Red);
    EXPECT_EQ(MeasureLine(font, "text"), 0);
    EXPECT_EQ(std::count(canvas.pixels.begin(), canvas.pixels.end(), Red), 0);
}

}  // namespace
}  // namespace qor
