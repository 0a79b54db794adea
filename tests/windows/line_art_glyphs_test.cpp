// The line art drawn by rule for the Windows text font: every box character's lines leave the
// cell on the rows and columns its neighbours' lines enter theirs, so that box lines join
// across cells, and the blocks and shades fill what their names say.
#include "platform/windows/line_art_glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

// What a box character shows at one edge: the lit pixels there as a string of '#' and '.',
// from the top (left and right edges) or from the left (top and bottom edges).
std::string Edge(const BitmapFont& font, uint8_t byte, char side) {
    const auto& cell = font.glyphs[byte];
    std::string lit;
    const auto bit = [&](int x, int y) { return (cell[static_cast<size_t>(y)] >> (7 - x)) & 1; };
    if (side == 'U' || side == 'D') {
        const int y = side == 'U' ? 0 : CellHeight - 1;
        for (int x = 0; x < CellWidth; ++x) lit += bit(x, y) ? '#' : '.';
    } else {
        const int x = side == 'L' ? 0 : CellWidth - 1;
        for (int y = 0; y < CellHeight; ++y) lit += bit(x, y) ? '#' : '.';
    }
    return lit;
}

const std::string NoLine = "........";
const std::string SingleAcross = "...#....";  // a vertical line at the top or bottom
const std::string DoubleAcross = "..#.#...";
const std::string NoLineDown = ".........";
const std::string SingleDown = "....#....";  // a horizontal line at the left or right
const std::string DoubleDown = "...#.#...";

BitmapFont Drawn() {
    BitmapFont font;
    DrawLineArtGlyphs(font);
    return font;
}

TEST(LineArtGlyphs, BoxLinesLeaveEveryCellWhereTheNextCellsLinesEnter) {
    const BitmapFont font = Drawn();
    // byte, then the kind of line at the top, bottom, left and right edge (0, 1 or 2 lines).
    const struct {
        uint8_t byte;
        int up, down, left, right;
    } boxes[] = {
        {0xB3, 1, 1, 0, 0}, {0xBA, 2, 2, 0, 0}, {0xC4, 0, 0, 1, 1}, {0xCD, 0, 0, 2, 2},
        {0xDA, 0, 1, 0, 1}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xD9, 1, 0, 1, 0},
        {0xC9, 0, 2, 0, 2}, {0xBB, 0, 2, 2, 0}, {0xC8, 2, 0, 0, 2}, {0xBC, 2, 0, 2, 0},
        {0xC5, 1, 1, 1, 1}, {0xCE, 2, 2, 2, 2}, {0xD8, 1, 1, 2, 2}, {0xD7, 2, 2, 1, 1},
        {0xB5, 1, 1, 2, 0}, {0xC6, 1, 1, 0, 2}, {0xD1, 0, 1, 2, 2}, {0xD0, 2, 0, 1, 1},
    };
    const std::string across[] = {NoLine, SingleAcross, DoubleAcross};
    const std::string down[] = {NoLineDown, SingleDown, DoubleDown};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.byte);
        EXPECT_EQ(Edge(font, box.byte, 'U'), across[box.up]);
        EXPECT_EQ(Edge(font, box.byte, 'D'), across[box.down]);
        EXPECT_EQ(Edge(font, box.byte, 'L'), down[box.left]);
        EXPECT_EQ(Edge(font, box.byte, 'R'), down[box.right]);
    }
}

TEST(LineArtGlyphs, CornersAreClosed) {
    const BitmapFont font = Drawn();
    // The single corner's two lines meet at the centre pixel (3, 4).
    for (uint8_t corner : {0xDA, 0xBF, 0xC0, 0xD9}) {
        EXPECT_TRUE((font.glyphs[corner][4] >> (7 - 3)) & 1) << int{corner};
    }
}

TEST(LineArtGlyphs, BlocksAndShadesFillTheirParts) {
    const BitmapFont font = Drawn();
    int lit[3] = {};
    for (int shade = 0; shade < 3; ++shade) {
        for (uint8_t row : font.glyphs[0xB0 + shade]) lit[shade] += __builtin_popcount(row);
    }
    EXPECT_LT(lit[0], lit[1]);
    EXPECT_LT(lit[1], lit[2]);
    for (uint8_t row : font.glyphs[0xDB]) EXPECT_EQ(row, 0xFF);
    for (uint8_t row : font.glyphs[0xDD]) EXPECT_EQ(row, 0xF0);
    for (uint8_t row : font.glyphs[0xDE]) EXPECT_EQ(row, 0x0F);
    EXPECT_EQ(font.glyphs[0xDF][0], 0xFF);
    EXPECT_EQ(font.glyphs[0xDF][CellHeight - 1], 0x00);
    EXPECT_EQ(font.glyphs[0xDC][0], 0x00);
    EXPECT_EQ(font.glyphs[0xDC][CellHeight - 1], 0xFF);
    EXPECT_TRUE(IsLineArtByte(0xB0) && IsLineArtByte(0xDF));
    EXPECT_FALSE(IsLineArtByte(0xAF) || IsLineArtByte(0xE0) || IsLineArtByte('A'));
}

}  // namespace
}  // namespace qor
