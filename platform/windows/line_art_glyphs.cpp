#include "platform/windows/line_art_glyphs.h"

#include <algorithm>
#include <array>

namespace qor {
namespace {

constexpr uint8_t FirstBox = 0xB3;
constexpr uint8_t LastBox = 0xDA;

// How a box character's line leaves the cell in one direction.
enum Line : uint8_t { None, Single, Double };

struct BoxLines {
    Line up, down, left, right;
};

// 0xB3 to 0xDA in order.
constexpr std::array<BoxLines, LastBox - FirstBox + 1> Boxes{{
    {Single, Single, None, None},     {Single, Single, Single, None},
    {Single, Single, Double, None},   {Double, Double, Single, None},
    {None, Double, Single, None},     {None, Single, Double, None},
    {Double, Double, Double, None},   {Double, Double, None, None},
    {None, Double, Double, None},     {Double, None, Double, None},
    {Double, None, Single, None},     {Single, None, Double, None},
    {None, Single, Single, None},     {Single, None, None, Single},
    {Single, None, Single, Single},   {None, Single, Single, Single},
    {Single, Single, None, Single},   {None, None, Single, Single},
    {Single, Single, Single, Single}, {Single, Single, None, Double},
    {Double, Double, None, Single},   {Double, None, None, Double},
    {None, Double, None, Double},     {Double, None, Double, Double},
    {None, Double, Double, Double},   {Double, Double, None, Double},
    {None, None, Double, Double},     {Double, Double, Double, Double},
    {Single, None, Double, Double},   {Double, None, Single, Single},
    {None, Single, Double, Double},   {None, Double, Single, Single},
    {Double, None, None, Single},     {Single, None, None, Double},
    {None, Single, None, Double},     {None, Double, None, Single},
    {Double, Double, Single, Single}, {Single, Single, Double, Double},
    {Single, None, Single, None},     {None, Single, None, Single},
}};

// Where the lines run: a single line on the centre row or column, a double one on the two
// beside it.
constexpr int CentreRow = 4;
constexpr int CentreColumn = 3;

using Cell = std::array<uint8_t, CellHeight>;

void SetBit(Cell& cell, int x, int y) {
    cell[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
}

// The rows (or columns) a line of this kind runs on, as first and last.
void Tracks(Line line, int centre, int& first, int& last) {
    first = line == Double ? centre - 1 : centre;
    last = line == Double ? centre + 1 : centre;
}

Cell DrawBox(const BoxLines& box) {
    Cell cell{};
    const Line vertical = std::max(box.up, box.down);
    const Line horizontal = std::max(box.left, box.right);
    // A line reaches from the cell's edge across the lines that meet it, so that corners
    // and crossings close.
    int rowFirst = CentreRow, rowLast = CentreRow, columnFirst = CentreColumn,
        columnLast = CentreColumn;
    if (horizontal != None) Tracks(horizontal, CentreRow, rowFirst, rowLast);
    if (vertical != None) Tracks(vertical, CentreColumn, columnFirst, columnLast);
    const auto drawVertical = [&](Line line, int top, int bottom) {
        if (line == None) return;
        for (int x = CentreColumn - 1; x <= CentreColumn + 1; ++x) {
            if (line == Single ? x != CentreColumn : x == CentreColumn) continue;
            for (int y = top; y <= bottom; ++y) SetBit(cell, x, y);
        }
    };
    const auto drawHorizontal = [&](Line line, int left, int right) {
        if (line == None) return;
        for (int y = CentreRow - 1; y <= CentreRow + 1; ++y) {
            if (line == Single ? y != CentreRow : y == CentreRow) continue;
            for (int x = left; x <= right; ++x) SetBit(cell, x, y);
        }
    };
    drawVertical(box.up, 0, rowLast);
    drawVertical(box.down, rowFirst, CellHeight - 1);
    drawHorizontal(box.left, 0, columnLast);
    drawHorizontal(box.right, columnFirst, CellWidth - 1);
    return cell;
}

// Shades: every fourth, every second and three of four pixels lit, in offset rows.
Cell Shade(uint8_t even, uint8_t odd) {
    Cell cell{};
    for (int y = 0; y < CellHeight; ++y) cell[static_cast<size_t>(y)] = y % 2 == 0 ? even : odd;
    return cell;
}

Cell Block(int top, int bottom, uint8_t columns) {
    Cell cell{};
    for (int y = top; y <= bottom; ++y) cell[static_cast<size_t>(y)] = columns;
    return cell;
}

}  // namespace

bool IsLineArtByte(uint8_t byte) {
    return byte >= 0xB0 && byte <= 0xDF;
}

void DrawLineArtGlyphs(BitmapFont& font) {
    font.glyphs[0xB0] = Shade(0x88, 0x22);
    font.glyphs[0xB1] = Shade(0xAA, 0x55);
    font.glyphs[0xB2] = Shade(0x77, 0xDD);
    for (int byte = FirstBox; byte <= LastBox; ++byte) {
        font.glyphs[static_cast<size_t>(byte)] =
            DrawBox(Boxes[static_cast<size_t>(byte - FirstBox)]);
    }
    font.glyphs[0xDB] = Block(0, CellHeight - 1, 0xFF);
    font.glyphs[0xDC] = Block(CentreRow, CellHeight - 1, 0xFF);
    font.glyphs[0xDD] = Block(0, CellHeight - 1, 0xF0);
    font.glyphs[0xDE] = Block(0, CellHeight - 1, 0x0F);
    font.glyphs[0xDF] = Block(0, CentreRow - 1, 0xFF);
}

}  // namespace qor
