// Text in 8 x 9 cells: where each byte's glyph lands, what the clip keeps, what stays.
#include "platform/cell_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text_font.h"
#include "tests/platform/synthetic_font.h"

namespace qor {
namespace {

constexpr Pixel Paper = 0xD1D1D1;
constexpr Pixel Ink = 0x0000FF;

// SetUp paints the canvas with Paper, Draw indexes and draws a text, and the checks read the
// pixels back against the font's own rows. ShowsGlyph uses the canvas's current clip, so a test
// that narrows the clip must do so before Draw and leave it alone until it has checked.
class CellTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateCanvas(canvas, 64, 40);
        // Filling through the clip covers the whole canvas because a new canvas is clipped to
        // itself. Tests that loop call SetUp again and rely on it to restore both the paper and
        // the full clip.
        FillRect(canvas, canvas.clip, Paper);
    }
    void Draw(const std::string& text, int32_t left, int32_t top) {
        // Bytes above 0x7F must arrive as 128 to 255, since they select glyphs; a plain char may
        // be negative.
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        // The index must be built from the same bytes that are drawn. It stays in the fixture so
        // that a test can measure the text afterwards.
        IndexTextLines(bytes, text.size(), MaxCellTextLines, lines);
        DrawCellText(canvas, font, {bytes, text.size()}, lines, left, top, Ink);
    }
    // Whether the cell at (x, y) shows exactly glyph byte, clipped to the canvas's clip.
    ::testing::AssertionResult ShowsGlyph(int32_t x, int32_t y, uint8_t byte) const {
        for (int row = 0; row < CellHeight; ++row) {
            for (int column = 0; column < CellWidth; ++column) {
                const int32_t px = x + column;
                const int32_t py = y + row;
                // Pixels off the canvas are skipped, so a cell wholly outside it passes without a
                // check.
                if (px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) continue;
                const bool inClip = px >= canvas.clip.left && px < canvas.clip.right &&
                                    py >= canvas.clip.top && py < canvas.clip.bottom;
                // The top bit is the leftmost column: a row of 0x18 sets columns 3 and 4. Outside
                // the clip the pixel is expected to be paper whatever the glyph says.
                const bool set = inClip && (font.glyphs[byte][row] & (0x80 >> column));
                if (PixelAt(canvas, px, py) != (set ? Ink : Paper)) {
                    return ::testing::AssertionFailure()
                           << "pixel (" << px << ", " << py << ") of byte " << int{byte};
                }
            }
        }
        return ::testing::AssertionSuccess();
    }
    // Off-canvas pixels are not skipped here as they are in ShowsGlyph, so the cell must lie on
    // the canvas. The lowest one used, at top 29, ends before row 38 of 40.
    bool CellIsPaper(int32_t x, int32_t y) const {
        for (int32_t row = 0; row < CellHeight; ++row) {
            for (int32_t column = 0; column < CellWidth; ++column) {
                if (PixelAt(canvas, x + column, y + row) != Paper) return false;
            }
        }
        return true;
    }
    size_t InkCount() const {
        size_t count = 0;
        for (const Pixel pixel : canvas.pixels) count += pixel == Ink;
        return count;
    }

    BitmapFont font = testing::SyntheticFont();
    Canvas canvas;
    TextLines lines;
};

TEST_F(CellTextTest, GlyphsSitInCellsLeftAlignedLineBelowLine) {
    // CR LF, LF and CR each end one line, giving four lines with tops at 2, 11, 20 and 29.
    Draw("ab\r\ncd\ne\rf", 3, 2);
    EXPECT_TRUE(ShowsGlyph(3, 2, 'a'));
    EXPECT_TRUE(ShowsGlyph(11, 2, 'b'));
    EXPECT_TRUE(ShowsGlyph(3, 11, 'c'));
    EXPECT_TRUE(ShowsGlyph(11, 11, 'd'));
    EXPECT_TRUE(ShowsGlyph(3, 20, 'e'));
    EXPECT_TRUE(ShowsGlyph(3, 29, 'f'));
    // The cell right after "ab" starts at 3 + 2 * 8 = 19; nothing may be drawn past a line's end.
    EXPECT_TRUE(CellIsPaper(19, 2));
    EXPECT_TRUE(CellIsPaper(11, 20));
    EXPECT_TRUE(CellIsPaper(11, 29));
    EXPECT_EQ(MeasureCellText(lines), 4 * 9);
}

TEST_F(CellTextTest, EveryByteButTheBreaksAndTheTabIsAGlyphAndTheBackgroundStays) {
    std::string text;
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\r' && byte != '\n' && byte != '\t') text += static_cast<char>(byte);
    }
    // Leaving out three bytes gives 253 glyphs. Seven at a time take 56 of the 64 columns, and the
    // last batch, starting at 252, holds a single byte.
    for (int first = 0; first < 253; first += 7) {
        SCOPED_TRACE(first);
        // Unset glyph bits leave the canvas as it was, so ink from the previous batch would show
        // through without new paper.
        SetUp();
        Draw(text.substr(static_cast<size_t>(first), 7), 0, 5);
        for (int index = 0; index < 7 && first + index < 253; ++index) {
            EXPECT_TRUE(ShowsGlyph(8 * index, 5, static_cast<uint8_t>(text[first + index])));
        }
    }
}

TEST_F(CellTextTest, AmpersandIsDrawnAsItself) {
    // Four bytes must fill four cells. If an ampersand were swallowed, the x would move left from
    // column 16.
    Draw("&&x&", 0, 0);
    EXPECT_TRUE(ShowsGlyph(0, 0, '&'));
    EXPECT_TRUE(ShowsGlyph(8, 0, '&'));
    EXPECT_TRUE(ShowsGlyph(16, 0, 'x'));
    EXPECT_TRUE(ShowsGlyph(24, 0, '&'));
}

TEST_F(CellTextTest, TheClipCutsGlyphsAndHidesWhatLiesOutside) {
    struct Case {
        const char* what;
        Rect clip;
        int32_t left;
        int32_t top;
    };
    const Case cases[] = {
        {"first two columns outside", {2, 0, 64, 40}, 0, 0},
        {"text above the clip", {0, 20, 64, 40}, 0, 3},
        {"text starting far above", {0, 20, 64, 40}, 0, -400},
        {"text below the clip", {0, 0, 64, 10}, 0, 4},
        {"right edge mid-glyph", {0, 0, 21, 40}, 1, 1},
        {"text starting left of the canvas", {0, 0, 64, 40}, -13, 0},
        {"nothing visible", {10, 10, 10, 30}, 0, 0},
    };
    std::string text;
    // Each line repeats its own letter, so drawing a neighbouring line in its place is noticed.
    // Twelve cells are 96 pixels, wider than the canvas.
    for (int line = 0; line < 60; ++line)
        text += std::string(12, static_cast<char>('A' + line % 26)) + "\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The clip can only narrow, so this must follow SetUp; otherwise each case would inherit
        // the clips before it.
        IntersectClip(canvas, c.clip);
        Draw(text, c.left, c.top);
        for (int line = 0; line < 60; ++line) {
            for (int index = 0; index < 12; ++index) {
                ASSERT_TRUE(ShowsGlyph(c.left + 8 * index, c.top + 9 * line,
                                       static_cast<uint8_t>('A' + line % 26)));
            }
        }
    }
}

TEST_F(CellTextTest, EmptyTextDrawsNothing) {
    Draw("", 0, 0);
    EXPECT_EQ(InkCount(), 0u);
    EXPECT_EQ(MeasureCellText(lines), 0);
    Draw("\r\n\n", 0, 0);
    EXPECT_EQ(InkCount(), 0u);
    // CR LF and LF make two empty lines, 2 * 9 = 18. The end of the text after the last break adds
    // no third line.
    EXPECT_EQ(MeasureCellText(lines), 18);
}

// With the installed console font, line art joins across cells.
TEST(ConsoleFontLineArt, LinesAndBlocksJoinWithoutGaps) {
    BitmapFont font;
    // The result depends on the fonts of the machine, so without one the test is skipped, not
    // failed.
    if (!LoadTextFont(font)) GTEST_SKIP() << "no text font installed";
    struct Case {
        const char* what;
        std::string text;  // CP437
        Rect area;         // must be all ink along the middle row or column given
        bool horizontal;
    };
    // The tees in the double lines are chosen by the side they open to: 0xCB opens downwards, so
    // its upper line runs through unbroken, and 0xCA opens upwards, so its lower line does.
    const Case cases[] = {
        {"single horizontal", "\xC4\xC4\xC5\xC4\xC2\xC4\xC1\xC4", {0, 4, 64, 5}, true},
        {"double horizontal, upper", "\xCD\xCD\xCB\xCD\xCD", {0, 2, 40, 3}, true},
        {"double horizontal, lower", "\xCD\xCA\xCD\xCD", {0, 4, 32, 5}, true},
        {"double vertical, left", "\xBA\r\n\xBA\r\n\xBA", {2, 0, 4, 27}, false},
        {"double vertical, right", "\xBA\r\n\xBA\r\n\xBA", {5, 0, 7, 27}, false},
        {"full blocks", "\xDB\xDB\xDB\xDB", {0, 0, 32, 9}, true},
        {"single vertical", "\xB3\r\n\xC5\r\n\xB3\r\n\xB4\r\n\xB3", {3, 0, 5, 45}, false},
        {"full blocks stacked", "\xDB\r\n\xDB\r\n\xDB", {0, 0, 8, 27}, false},
        {"lower half blocks beside full", "\xDB\xDC\xDC\xDB", {0, 4, 32, 9}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas;
        // 45 rows hold the tallest case, five lines of 9.
        CreateCanvas(canvas, 64, 45);
        const auto* bytes = reinterpret_cast<const uint8_t*>(c.text.data());
        TextLines lines;
        IndexTextLines(bytes, c.text.size(), MaxCellTextLines, lines);
        DrawCellText(canvas, font, {bytes, c.text.size()}, lines, 0, 0, Ink);
        for (int32_t y = c.area.top; y < c.area.bottom; ++y) {
            // Each pixel of the area must be ink, including those at the cell borders. The double
            // vertical on the left, for example, covers columns 2 and 3 over three cells, 27 rows.
            for (int32_t x = c.area.left; x < c.area.right; ++x) {
                ASSERT_EQ(PixelAt(canvas, x, y), Ink) << "gap at (" << x << ", " << y << ")";
            }
        }
    }
}

}  // namespace
}  // namespace qor
