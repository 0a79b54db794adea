// The search typed in the header: the scroll pauses, each character typed finds the first
// match from the one shown and brings it into view highlighted, Enter the next (again from
// the start after the end), Esc ends it; keys that type are not taken as commands meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "platform/virtual_keys.h"
#include "tests/platform/synthetic_font.h"
#include "tests/viewer/text_fixtures.h"
#include "tests/viewer/window_fixture.h"

namespace qor {
namespace {

using testing::Bytes;

constexpr Pixel Yellow = 0xFFFF00;

class WindowSearchTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        objects.backgroundBrush = PixelFromColorValue(BackgroundColor);
        objects.textFont = testing::SyntheticFont();
        std::string text;
        for (int line = 0; line < 100; ++line) {
            text += "line " + std::to_string(line);
            if (line == 70) text += "\tHello World";
            if (line == 20) text += " and the world";
            text += "\r\n";
        }
        Create(Bytes(text));
    }
    void Paint() { PaintViewerWindow(window, objects, platform); }
    int YellowPixels() const {
        int count = 0;
        for (const Pixel pixel : window.canvas.pixels) count += pixel == Yellow;
        return count;
    }
};

TEST_F(WindowSearchTest, TypingFindsAndEnterGoesOnToTheNextMatchAroundTheEnd) {
    HandleViewerKey(window, platform, VirtualKeySlash);
    EXPECT_TRUE(window.search.active);
    EXPECT_EQ(window.scrolling, 0) << "the scroll pauses";
    EXPECT_EQ(window.notice, "Find: _");
    TypeIntoViewerSearch(window, platform, "/");  // the slash's own text
    TypeIntoViewerSearch(window, platform, "Wor");
    TypeIntoViewerSearch(window, platform, "LD");
    ASSERT_TRUE(window.search.hasMatch);
    EXPECT_EQ(window.search.match.line, 20u);
    EXPECT_EQ(window.search.match.column, 16);
    EXPECT_EQ(window.search.match.length, 5);
    EXPECT_EQ(window.notice, "Find: WorLD_");
    const int32_t lineTop = window.textRect.top + 20 * 9;
    EXPECT_GE(lineTop, window.textArea.top);
    EXPECT_LE(lineTop + 9, window.textArea.bottom);
    Paint();
    EXPECT_EQ(
        YellowPixels(), 5 * 8 * 9 - [&] {
            int ink = 0;  // the glyphs stand in blue on the yellow
            for (int32_t y = lineTop; y < lineTop + 9; ++y) {
                for (int32_t x = window.textRect.left + 16 * 8; x < window.textRect.left + 21 * 8;
                     ++x)
                    ink += PixelAt(window.canvas, x, y) == 0x0000FF;
            }
            return ink;
        }());

    HandleViewerKey(window, platform, VirtualKeyReturn);
    EXPECT_EQ(window.search.match.line, 70u);
    EXPECT_EQ(window.search.match.column, 14) << "after the tab";
    HandleViewerKey(window, platform, VirtualKeyReturn);
    EXPECT_EQ(window.search.match.line, 20u) << "from the start again";

    TypeIntoViewerSearch(window, platform, "zz");
    EXPECT_FALSE(window.search.hasMatch);
    EXPECT_EQ(window.notice, "Find: WorLDzz_   (not found)");
    HandleViewerKey(window, platform, VirtualKeyBackspace);
    HandleViewerKey(window, platform, VirtualKeyBackspace);
    EXPECT_TRUE(window.search.hasMatch);

    // Keys that type do not act while the search is open; the moving keys do.
    HandleViewerKey(window, platform, VirtualKeyX);
    HandleViewerKey(window, platform, VirtualKeyP);
    EXPECT_FALSE(platform.dialogEnded);
    const int32_t top = window.textRect.top;
    HandleViewerKey(window, platform, VirtualKeyUp);
    EXPECT_EQ(window.textRect.top, top + 9);

    HandleViewerKey(window, platform, VirtualKeyEscape);
    EXPECT_FALSE(window.search.active);
    EXPECT_FALSE(platform.dialogEnded) << "Esc ends the search, not the window";
    EXPECT_EQ(window.scrolling, 1) << "the scroll goes on";
    EXPECT_EQ(window.notice, "");
    Paint();
    EXPECT_EQ(YellowPixels(), 0);
}

TEST_F(WindowSearchTest, CtrlFOpensTheSearchAndAPauseBeforeItStays) {
    HandleViewerKey(window, platform, VirtualKeyP);
    HandleViewerControlKey(window, objects, platform, VirtualKeyF);
    EXPECT_TRUE(window.search.active);
    TypeIntoViewerSearch(window, platform, "/");
    EXPECT_EQ(window.search.query, "/") << "only the slash that opened it is left out";
    HandleViewerKey(window, platform, VirtualKeyEscape);
    EXPECT_EQ(window.scrolling, 0);
    // Text typed without a search changes nothing.
    TypeIntoViewerSearch(window, platform, "x");
    EXPECT_FALSE(window.search.active);
}

// A link is underlined in the text's blue; a click on it opens it, one beside it nothing;
// the window is not dragged from a link.
TEST_F(WindowSearchTest, LinksAreUnderlinedAndAClickOpensThem) {
    // The same line without a link (an address needs its dot after www), for comparison.
    Create(Bytes("line 0\r\nvisit www_group.example today\r\n"));
    PlaceViewerText(window, platform, window.textArea.top);
    Paint();
    const Canvas plain = window.canvas;
    Create(Bytes("line 0\r\nvisit www.group.example today\r\n"));
    PlaceViewerText(window, platform, window.textArea.top);
    Paint();
    const int32_t row = window.textArea.top + 9 + 8;  // the second line's lowest row
    for (int32_t x = window.textArea.left; x < window.textArea.right; ++x) {
        const bool link = x >= 6 * 8 && x < 23 * 8;
        if (link) {
            EXPECT_EQ(PixelAt(window.canvas, x, row), 0x0000FFu) << x;
        } else {
            EXPECT_EQ(PixelAt(window.canvas, x, row), PixelAt(plain, x, row)) << x;
        }
    }

    ASSERT_TRUE(platform.clickTest);
    EXPECT_TRUE(platform.clickTest(10 * 8, window.textArea.top + 12));
    EXPECT_FALSE(platform.clickTest(2 * 8, window.textArea.top + 12));
    platform.calls.clear();
    ClickViewer(window, platform, 2 * 8, window.textArea.top + 12);
    EXPECT_TRUE(platform.calls.empty());
    ClickViewer(window, platform, 10 * 8, window.textArea.top + 12);
    EXPECT_EQ(platform.calls.front(), "OpenAddress http://www.group.example");
    EXPECT_EQ(window.notice, "Opening http://www.group.example");
}

}  // namespace
}  // namespace qor
