// What the viewer window draws: background, frame, separator and header at creation, and at
// every paint exactly the whole text clipped to the text area.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/font_match.h"
#include "platform/virtual_keys.h"
#include "tests/platform/synthetic_font.h"
#include "tests/viewer/fake_viewer_platform.h"
#include "tests/viewer/text_fixtures.h"
#include "viewer/viewer_window.h"

namespace qor {
namespace {

using testing::Bytes;
using testing::FakeViewerPlatform;
using testing::Utf8FromCp437;
using testing::VariedLines;

constexpr Pixel Grey = 0xD1D1D1;
constexpr Pixel Red = 0xFF0000;
constexpr Pixel Blue = 0x0000FF;
const Rect TextArea{2, 31, 654, 408};

DrawingObjects TestObjects() {
    DrawingObjects objects;
    objects.backgroundBrush = PixelFromColorValue(BackgroundColor);
    objects.framePen = PixelFromColorValue(FrameColor);
    objects.textFont = testing::SyntheticFont();
    return objects;
}

// The text drawn byte by byte straight from the rules (a tab moves on to the next multiple
// of 8 cells), for comparison.
void DrawReferenceText(Canvas& canvas, const BitmapFont& font, const std::vector<uint8_t>& text,
                       int32_t left, int32_t top) {
    int64_t x = left;
    int64_t y = top;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' || text[at] == '\n') {
            if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
            x = left;
            y += CellHeight;
            continue;
        }
        if (text[at] == '\t') {
            x = left + ((x - left) / 64 + 1) * 64;
            continue;
        }
        for (int row = 0; row < CellHeight; ++row) {
            for (int column = 0; column < CellWidth; ++column) {
                if (!(font.glyphs[text[at]][row] & (0x80 >> column))) continue;
                const int64_t px = x + column;
                const int64_t py = y + row;
                if (px >= canvas.clip.left && px < canvas.clip.right && py >= canvas.clip.top &&
                    py < canvas.clip.bottom) {
                    SetPixel(canvas, static_cast<int32_t>(px), static_cast<int32_t>(py), Blue);
                }
            }
        }
        x += CellWidth;
    }
}

class WindowDrawingTest : public ::testing::Test {
protected:
    void Create(const std::vector<uint8_t>& text) {
        platform.text = text;
        ASSERT_TRUE(LoadNfoFile(window, platform));
        InitViewerWindow(window, objects, platform);
        // A text wider than the area has a bar in the header from the first paint on.
        if (window.headerStale) RedrawViewerHeader(window, objects);
        created = window.canvas;
    }
    // What the canvas must show with the text at its present place.
    Canvas Expected() const {
        Canvas expected = created;
        FillRect(expected, TextArea, Grey);
        DrawReferenceText(expected, objects.textFont, platform.text, window.textRect.left,
                          window.textRect.top);
        return expected;
    }

    DrawingObjects objects = TestObjects();
    FakeViewerPlatform platform;
    ViewerWindow window;
    Canvas created;  // the canvas as creation left it
};

TEST_F(WindowDrawingTest, CreationDrawsBackgroundFrameAndSeparator) {
    Create(Bytes("text"));
    struct Probe {
        int32_t x;
        int32_t y;
        Pixel pixel;
    };
    const Probe probes[] = {
        {0, 0, Grey},     {655, 0, Grey},  {0, 409, Grey},   {655, 409, Grey}, {0, 200, Grey},
        {655, 200, Grey}, {300, 0, Grey},  {300, 409, Grey}, {1, 1, Red},      {654, 1, Red},
        {1, 408, Red},    {654, 408, Red}, {300, 1, Red},    {300, 408, Red},  {1, 200, Red},
        {654, 200, Red},  {0, 30, Grey},   {655, 30, Grey},  {2, 29, Grey},    {653, 31, Grey},
    };
    for (const Probe& probe : probes) {
        EXPECT_EQ(PixelAt(window.canvas, probe.x, probe.y), probe.pixel)
            << "(" << probe.x << ", " << probe.y << ")";
    }
    for (int32_t x = 1; x < 655; ++x) ASSERT_EQ(PixelAt(window.canvas, x, 30), Red) << x;
    for (int32_t y = TextArea.top; y < TextArea.bottom; ++y) {
        for (int32_t x = TextArea.left; x < TextArea.right; ++x) {
            ASSERT_EQ(PixelAt(window.canvas, x, y), Grey) << x << ", " << y;
        }
    }
}

TEST_F(WindowDrawingTest, HeaderIsRedTextInsideTheHeaderBox) {
    FontFile file;
    if (!MatchFontFile({"Verdana", "sans-serif"}, HeaderFontWeight, file) ||
        !CreateHeaderFont(objects.headerFont, file.path.c_str(), file.faceIndex,
                          HeaderFontHeight)) {
        GTEST_SKIP() << "no header font";
    }
    Create(Bytes("text"));
    DeleteHeaderFont(objects.headerFont);
    size_t ink = 0;
    for (int32_t y = 0; y < 410; ++y) {
        for (int32_t x = 0; x < 656; ++x) {
            const Pixel pixel = PixelAt(window.canvas, x, y);
            const bool header = y >= 2 && y < 30 && x >= 2 && x < 654;
            if (header && pixel != Grey) {
                ++ink;
                ASSERT_EQ((pixel >> 8) & 0xFF, pixel & 0xFF) << "not red on grey";
            }
        }
    }
    EXPECT_GT(ink, 500u);
}

TEST_F(WindowDrawingTest, WithoutAHeaderFontTheHeaderBoxStaysGrey) {
    Create(Bytes("text"));
    for (int32_t y = 2; y < 30; ++y) {
        for (int32_t x = 2; x < 654; ++x) ASSERT_EQ(PixelAt(window.canvas, x, y), Grey);
    }
}

// Paints after every tick over a whole trip up and down (and a bit more); every few ticks,
// and on each tick near a turn, the canvas is compared with the text drawn afresh: nothing
// is left behind, nothing is missing.
TEST_F(WindowDrawingTest, EveryPaintShowsExactlyTheWholeTextClippedToTheArea) {
    struct Case {
        const char* what;
        std::vector<uint8_t> text;
        int checkEvery;
    };
    const Case cases[] = {
        {"taller than the area, longer lines than it is wide", VariedLines(150), 23},
        {"three lines", VariedLines(3), 7},
        {"empty", {}, 29},
        {"no final line break", Bytes("\xDB\xDB\xDB\r\n\xB3 & \xB3\r\n\xDB\xDB\xDB"), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window = ViewerWindow{};
        Create(c.text);
        const int32_t height = window.textRect.bottom - window.textRect.top;
        const int ticks = 2 * (408 - (31 - height)) + 20;
        int sinceTurn = 0;
        for (int tick = 0; tick < ticks; ++tick) {
            const int32_t step = window.scrollStep;
            ScrollViewerText(window, platform);
            PaintViewerWindow(window, objects, platform);
            sinceTurn = window.scrollStep != step ? 0 : sinceTurn + 1;
            if (tick % c.checkEvery != 0 && sinceTurn > 3) continue;
            ASSERT_EQ(window.canvas.pixels, Expected().pixels) << "tick " << tick;
        }
        EXPECT_EQ(platform.presented.pixels, window.canvas.pixels);
    }
}

// Paints that come after several ticks (the text moved many rows, or more than the area is
// high) or after none at all still show the whole text as drawn afresh.
TEST_F(WindowDrawingTest, PaintsAfterAnyNumberOfTicksShowTheWholeText) {
    Create(VariedLines(150));
    for (const int ticks : {0, 1, 2, 5, 0, 376, 377, 378, 1000, 3, 1, 700, 9, 0, 2000, 4}) {
        SCOPED_TRACE(ticks);
        for (int tick = 0; tick < ticks; ++tick) ScrollViewerText(window, platform);
        PaintViewerWindow(window, objects, platform);
        ASSERT_EQ(window.canvas.pixels, Expected().pixels) << "top " << window.textRect.top;
    }
}

// A text saved as UTF-8, with or without a byte-order mark, scrolls and shows exactly as the
// same text in the PC character set.
TEST_F(WindowDrawingTest, Utf8TextShowsAsTheSameTextInCp437) {
    const std::vector<uint8_t> cp437 = VariedLines(150);
    std::vector<uint8_t> withMark = {0xEF, 0xBB, 0xBF};
    const std::vector<uint8_t> utf8 = Utf8FromCp437(cp437);
    withMark.insert(withMark.end(), utf8.begin(), utf8.end());
    for (const int ticks : {0, 60, 500}) {
        SCOPED_TRACE(ticks);
        std::vector<std::vector<Pixel>> shown;
        const std::vector<uint8_t>* const texts[] = {&cp437, &utf8, &withMark};
        for (const std::vector<uint8_t>* text : texts) {
            window = ViewerWindow{};
            Create(*text);
            for (int tick = 0; tick < ticks; ++tick) ScrollViewerText(window, platform);
            PaintViewerWindow(window, objects, platform);
            EXPECT_EQ(window.textRect.bottom - window.textRect.top, 150 * CellHeight);
            shown.push_back(window.canvas.pixels);
        }
        EXPECT_EQ(window.text.encoding, TextEncoding::Utf8);
        ASSERT_TRUE(shown[0] == shown[1]) << "UTF-8 differs";
        ASSERT_TRUE(shown[0] == shown[2]) << "UTF-8 with a byte-order mark differs";
    }
}

// Ctrl+S saves the whole text as a picture that is the window's own text area, pixel for
// pixel, with the text at the area's top.
TEST_F(WindowDrawingTest, TheSavedPictureIsTheWindowsTextArea) {
    Create(VariedLines(12));
    PlaceViewerText(window, platform, TextArea.top);
    PaintViewerWindow(window, objects, platform);
    HandleViewerControlKey(window, objects, platform, VirtualKeyS);
    ASSERT_EQ(platform.pictures.count("Qor.nFO.png"), 1u);
    const Canvas& picture = platform.pictures["Qor.nFO.png"];
    EXPECT_EQ(picture.width, window.textColumns * CellWidth);
    EXPECT_EQ(picture.height, 12 * CellHeight);
    // As far as the area reaches.
    ASSERT_LT(picture.height, TextArea.bottom - TextArea.top);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = TextArea.left; x < std::min(picture.width, TextArea.right); ++x) {
            ASSERT_EQ(PixelAt(picture, x, y), PixelAt(window.canvas, x, TextArea.top + y))
                << x << ", " << y;
        }
    }
    EXPECT_EQ(window.notice, "The text is saved as the picture Qor.nFO.png");
    platform.picturesWritable = false;
    HandleViewerControlKey(window, objects, platform, VirtualKeyS);
    EXPECT_EQ(window.notice, "Qor.nFO.png is not saved: Read-only file system");
}

TEST_F(WindowDrawingTest, TextEntersAtTheBottomInBlue) {
    Create(Bytes("\xDB\xDB"));
    for (int tick = 0; tick < 4; ++tick) ScrollViewerText(window, platform);
    PaintViewerWindow(window, objects, platform);
    // The text's top is now at 406: two rows of it show, from x = 2 (its first two
    // columns lie left of the area).
    EXPECT_EQ(window.textRect.top, 406);
    EXPECT_EQ(PixelAt(window.canvas, 1, 406), Red);  // the frame, not the text
    for (int32_t x = 2; x < 16; ++x) {
        EXPECT_EQ(PixelAt(window.canvas, x, 406), Blue) << x;
        EXPECT_EQ(PixelAt(window.canvas, x, 405), Grey) << x;
    }
    EXPECT_EQ(PixelAt(window.canvas, 16, 406), Grey);
}

}  // namespace
}  // namespace qor
