/*
 * Lays out and paints a message box with lines of text above one button. The layout is computed
 * first and holds every rectangle, so drawing only reads it, and it should be drawn with the font
 * that measured it.
 */
#include "platform/drawn_box.h"

#include <algorithm>

namespace qor {
namespace {

constexpr Pixel Grey = 0xD1D1D1;
constexpr Pixel Red = 0xFF0000;
constexpr Pixel Black = 0x000000;
constexpr int32_t Margin = 18;
constexpr int32_t LineSpacing = 4;  // added to the font's cell
constexpr int32_t ButtonGap = 16;   // between the text and the button
constexpr int32_t ButtonWidth = 80;
constexpr int32_t ButtonHeight = 24;
constexpr int32_t SmallestWidth = 240;
constexpr const char* ButtonText = "OK";

// Empty text gives one empty line, and a final newline adds an empty line after it. At the last
// line, substr cuts the oversized length to the end of the text.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

}  // namespace

DrawnBoxLayout LayOutDrawnBox(const HeaderFont& font, std::string_view text) {
    DrawnBoxLayout layout;
    layout.lines = SplitLines(text);
    const int32_t lineHeight = font.cellHeight + LineSpacing;
    int32_t widest = ButtonWidth;
    int32_t top = Margin;
    for (const std::string& line : layout.lines) {
        const int32_t width = MeasureLine(font, line);
        widest = std::max(widest, width);
        // Each box is exactly as wide as its line, so centring the text in it still leaves the
        // lines aligned at the left margin.
        layout.lineBoxes.push_back({Margin, top, Margin + width, top + lineHeight});
        top += lineHeight;
    }
    // A widest line of 100 needs 136 pixels, so the box takes the minimum of 240 and the button
    // starts at (240 - 80) / 2 = 80.
    layout.width = std::max(SmallestWidth, widest + 2 * Margin);
    const int32_t buttonLeft = (layout.width - ButtonWidth) / 2;
    const int32_t buttonTop = top + ButtonGap;
    layout.button = {buttonLeft, buttonTop, buttonLeft + ButtonWidth, buttonTop + ButtonHeight};
    layout.height = layout.button.bottom + Margin - LineSpacing;
    return layout;
}

void DrawDrawnBox(Canvas& canvas, const HeaderFont& font, const DrawnBoxLayout& layout) {
    const Rect whole{0, 0, layout.width, layout.height};
    // The background goes first because it covers the whole box.
    FillRect(canvas, whole, Grey);
    FrameRect(canvas, whole, Red);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        DrawLineCentred(canvas, font, layout.lines[i], layout.lineBoxes[i], Black);
    }
    FrameRect(canvas, layout.button, Red);
    DrawLineCentred(canvas, font, ButtonText, layout.button, Red);
}

bool InsideRect(const Rect& rect, int32_t x, int32_t y) {
    // The right and bottom edges are outside, matching the pixels FillRect paints.
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

}  // namespace qor
