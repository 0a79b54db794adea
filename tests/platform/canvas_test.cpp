// The canvas's drawing operations and their clip.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qor {
namespace {

constexpr Pixel Paper = 0x000000;
// Ink differs from the 0 of a new canvas and from the values 0 to 70 that the scaling test stores
// in its source, so a pixel left alone cannot pass for a written one.
constexpr Pixel Ink = 0x123456;

// The canvas as rows of '.' (paper) and '#' (ink), for readable expectations.
std::vector<std::string> Picture(const Canvas& canvas) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < canvas.height; ++y) {
        std::string row;
        // A value other than Ink shows as '.', so a picture tells ink from the rest but not which
        // other colour a pixel holds.
        for (int32_t x = 0; x < canvas.width; ++x) row += PixelAt(canvas, x, y) == Ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The first and third of the three bytes change places: 0x123456 becomes 0x563412. Values that
// read the same both ways, such as 0xD1D1D1, stay as they are.
TEST(ColorValues, LowByteIsRed) {
    struct Case {
        uint32_t value;
        Pixel pixel;
    };
    const Case cases[] = {{0x0000FF, 0xFF0000},
                          {0xFF0000, 0x0000FF},
                          {0x00FF00, 0x00FF00},
                          {0xD1D1D1, 0xD1D1D1},
                          {0x123456, 0x563412}};
    for (const Case& c : cases) EXPECT_EQ(PixelFromColorValue(c.value), c.pixel) << c.value;
}

TEST(Canvas, StartsBlackAndClippedToItself) {
    Canvas canvas;
    CreateCanvas(canvas, 5, 3);
    // Right and bottom are exclusive, so the clip of a 5 x 3 canvas ends at 5 and 3 and covers 15
    // pixels.
    EXPECT_EQ(canvas.clip, (Rect{0, 0, 5, 3}));
    EXPECT_EQ(canvas.pixels, std::vector<Pixel>(15, 0));
    ReleaseCanvas(canvas);
    EXPECT_TRUE(canvas.pixels.empty());
    EXPECT_EQ(canvas.width, 0);
}

TEST(Canvas, FillFrameAndLineStayInsideTheirRectangles) {
    struct Case {
        const char* what;
        // The lambdas below capture nothing, which is what lets them convert to this plain
        // function pointer.
        void (*draw)(Canvas&);
        std::vector<std::string> picture;
    };
    const Case cases[] = {
        {"fill",
         [](Canvas& c) {
             // Columns 1 to 3 and rows 1 to 2 are filled; column 4 and row 3 are already outside
             // the rectangle.
             FillRect(c, {1, 1, 4, 3}, Ink);
         },
         {"......", ".###..", ".###..", "......"}},
        {"frame",
         [](Canvas& c) {
             // The frame is one pixel thick and lies inside its rectangle, so its far edges are
             // column 4 and row 3.
             FrameRect(c, {0, 0, 5, 4}, Ink);
         },
         {"#####.", "#...#.", "#...#.", "#####."}},
        {"line without its end point",
         [](Canvas& c) { DrawHorizontalLine(c, 1, 5, 2, Ink); },
         {"......", "......", ".####.", "......"}},
        {"fill beyond the canvas",
         [](Canvas& c) {
             // Of columns -3 to 1 and rows -3 to 8, columns 0 and 1 of the four canvas rows
             // remain.
             FillRect(c, {-3, -3, 2, 9}, Ink);
         },
         {"##....", "##....", "##....", "##...."}},
        {"empty rectangles",
         [](Canvas& c) {
             // Left equals right here, and the frame below has its right and bottom before its
             // left and top. Both count as empty.
             FillRect(c, {3, 1, 3, 3}, Ink);
             FrameRect(c, {4, 3, 2, 1}, Ink);
         },
         {"......", "......", "......", "......"}},
        {"fill inside a clip",
         [](Canvas& c) {
             IntersectClip(c, {2, 1, 5, 3});
             FillRect(c, {0, 0, 6, 4}, Ink);
         },
         {"......", "..###.", "..###.", "......"}},
        {"frame cut by a clip",
         [](Canvas& c) {
             IntersectClip(c, {0, 0, 6, 2});
             // The clip cuts the finished frame; it does not shrink the rectangle being framed.
             // Row 1 therefore shows just the two sides, at columns 1 and 4, and no bottom edge
             // appears at the clip's last row.
             FrameRect(c, {1, 0, 5, 4}, Ink);
         },
         {".####.", ".#..#.", "......", "......"}},
        {"clips only narrow",
         [](Canvas& c) {
             IntersectClip(c, {0, 0, 3, 4});
             // The second clip reaches further right than the first but cannot widen it: columns 0
             // to 2 and 1 to 5 leave columns 1 and 2.
             IntersectClip(c, {1, 0, 6, 4});
             DrawHorizontalLine(c, 0, 6, 0, Ink);
             // Column 4 lies inside the second clip but outside the first, so this pixel must not
             // appear, while the next one at column 2 must.
             SetPixel(c, 4, 1, Ink);
             SetPixel(c, 2, 1, Ink);
         },
         {".##...", "..#...", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas;
        // A new canvas for each case also brings back the full clip, which IntersectClip alone
        // could not restore.
        CreateCanvas(canvas, 6, 4);
        c.draw(canvas);
        EXPECT_EQ(Picture(canvas), c.picture);
    }
}

TEST(Canvas, ScrollRowsMovesOnlyTheRectangle) {
    struct Case {
        // Positive moves the contents down, negative up. A row whose source falls outside the
        // rectangle keeps what it had: with 1, row 2 takes row 1 and row 1 stays. A shift of the
        // full height of 4 or more changes nothing.
        int32_t rows;
        std::vector<std::string> picture;
    };
    // Start: row y of the rectangle (1, 1, 5, 5) has ink in column y; a border of ink around.
    const Case cases[] = {
        {0, {"######", "##...#", "#.#..#", "#..#.#", "#...##", "######"}},
        {1, {"######", "##...#", "##...#", "#.#..#", "#..#.#", "######"}},
        {2, {"######", "##...#", "#.#..#", "##...#", "#.#..#", "######"}},
        {-1, {"######", "#.#..#", "#..#.#", "#...##", "#...##", "######"}},
        {-3, {"######", "#...##", "#.#..#", "#..#.#", "#...##", "######"}},
        {4, {"######", "##...#", "#.#..#", "#..#.#", "#...##", "######"}},
        {-9, {"######", "##...#", "#.#..#", "#..#.#", "#...##", "######"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Canvas canvas;
        CreateCanvas(canvas, 6, 6);
        FrameRect(canvas, {0, 0, 6, 6}, Ink);
        // The diagonal makes each inner row different, so the picture shows which row each one was
        // copied from.
        for (int32_t y = 1; y < 5; ++y) SetPixel(canvas, y, y, Ink);
        IntersectClip(canvas, {0, 0, 1, 1});  // the clip does not matter
        ScrollRows(canvas, {1, 1, 5, 5}, c.rows);
        EXPECT_EQ(Picture(canvas), c.picture);
    }
}

// Each pixel becomes a square of scale x scale, as far as the target reaches; the target's
// other pixels stay as they were.
TEST(Canvas, ScaleCanvasEnlargesEachPixelToASquare) {
    Canvas source;
    CreateCanvas(source, 7, 5);
    for (int32_t y = 0; y < 5; ++y) {
        // With x below 16, y * 16 + x is different for each of the 35 pixels, so a sample from the
        // wrong place is noticed.
        for (int32_t x = 0; x < 7; ++x) SetPixel(source, x, y, static_cast<Pixel>(y * 16 + x));
    }
    IntersectClip(source, {1, 1, 2, 2});  // the clip does not matter
    struct Case {
        int32_t scale;
        int32_t width;  // of the target, which is 3 pixels wider than that in memory
        int32_t height;
    };
    // The first four targets fit the enlarged 7 x 5 source exactly, the next two cut it off, and
    // the last, 30 x 12, leaves space right of column 13 and below row 9.
    const Case cases[] = {{1, 7, 5},   {2, 14, 10}, {3, 21, 15}, {4, 28, 20},
                          {3, 20, 13}, {4, 9, 3},   {2, 30, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " into " << c.width << "x" << c.height);
        // The three extra pixels per row show up code that takes the width for the stride or
        // writes past the width.
        const size_t stride = static_cast<size_t>(c.width) + 3;
        std::vector<Pixel> target(stride * static_cast<size_t>(c.height), Ink);
        ScaleCanvas(source, c.scale, {target.data(), stride, c.width, c.height});
        for (int32_t y = 0; y < c.height; ++y) {
            for (size_t x = 0; x < stride; ++x) {
                // At scale 3 into 20 x 13, columns 0 to 19 are enlarged although the source would
                // fill 21; columns 20 to 22 are padding and must still be Ink.
                const bool enlarged =
                    x < static_cast<size_t>(std::min(c.width, 7 * c.scale)) && y < 5 * c.scale;
                const Pixel expected =
                    enlarged ? PixelAt(source, static_cast<int32_t>(x) / c.scale, y / c.scale)
                             : Ink;
                ASSERT_EQ(target[static_cast<size_t>(y) * stride + x], expected) << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace qor
