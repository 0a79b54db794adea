// The picture of a message box the program draws itself: the text's lines in the header font
// on the viewer's light grey inside a red frame, and an OK button under them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/header_font.h"

namespace qor {

struct DrawnBoxLayout {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<std::string> lines;
    std::vector<Rect> lineBoxes;  // one per line, each exactly as wide as its line
    Rect button{};
};

// lines: the text with '\n' between its lines (see MessageBoxLines). The box is wide enough
// for the longest line and never narrower than the button needs.
DrawnBoxLayout LayOutDrawnBox(const HeaderFont& font, std::string_view lines);

// Draws the whole box onto canvas, which must be layout.width x layout.height.
void DrawDrawnBox(Canvas& canvas, const HeaderFont& font, const DrawnBoxLayout& layout);

bool InsideRect(const Rect& rect, int32_t x, int32_t y);

}  // namespace qor
