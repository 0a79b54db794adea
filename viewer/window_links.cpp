/*
 * Finds web addresses in the lines on screen, underlines them and opens the one clicked. Drawing
 * and clicking both read a line's glyphs up to EndColumn, so the underlined cells and the
 * clickable cells agree. Positions are computed from textRect in 64 bits, because a long line can
 * reach far beyond the canvas.
 */
#include <algorithm>

#include "platform/bitmap_font.h"
#include "viewer/viewer_window.h"

namespace qor {
namespace {

// Glyphs this far past the area's right edge are read too, so that an address the edge cuts
// is opened whole.
constexpr int64_t ColumnsPastTheEdge = 256;

int64_t EndColumn(const ViewerWindow& window) {
    // The + 1 takes in a cell partly cut by the edge. With cells 8 wide, right at 640 and left at
    // 0, this is 80 + 1 + 256 = 337.
    return (int64_t{window.textArea.right} - window.textRect.left) / CellWidth + 1 +
           ColumnsPastTheEdge;
}

// The text's line at canvas row y; false outside the text.
bool LineAt(const ViewerWindow& window, int64_t y, size_t& line) {
    const int64_t offset = y - window.textRect.top;
    if (offset < 0) return false;
    const auto at = static_cast<uint64_t>(offset / CellHeight);
    if (at >= window.lines.lineCount) return false;
    line = static_cast<size_t>(at);
    return true;
}

}  // namespace

void DrawViewerLinks(ViewerWindow& window, const Rect& band) {
    Canvas& canvas = window.canvas;
    const Rect clip = canvas.clip;
    canvas.clip = IntersectRects(clip, band);
    size_t line = 0;
    const int64_t first = std::max<int64_t>(canvas.clip.top, window.textRect.top);
    // Steps back to the top of the line that the band cuts, so underlines land on the same rows
    // whatever band is drawn. With the text's top at 100, cells 16 high and a band from 150, y
    // starts at 148.
    for (int64_t y = first - (first - window.textRect.top) % CellHeight;
         y < canvas.clip.bottom && LineAt(window, y, line); y += CellHeight) {
        for (const TextLink& link :
             FindTextLinks(ViewerLineGlyphs(window, line, EndColumn(window)))) {
            const int64_t left = window.textRect.left + link.column * CellWidth;
            const int64_t right = window.textRect.left + link.end * CellWidth;
            const int32_t row = static_cast<int32_t>(y + CellHeight - 1);
            DrawHorizontalLine(canvas, static_cast<int32_t>(std::max<int64_t>(left, INT32_MIN / 2)),
                               static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX / 2)), row,
                               PixelFromColorValue(NfoTextColor));
        }
    }
    canvas.clip = clip;
}

std::string ViewerLinkAt(const ViewerWindow& window, int32_t x, int32_t y) {
    const Rect& area = window.textArea;
    size_t line = 0;
    // Lines of text can lie behind the header or frame, so a point outside the area is refused
    // before the line is looked up.
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom ||
        !LineAt(window, y, line)) {
        return {};
    }
    const int64_t column = (int64_t{x} - window.textRect.left) / CellWidth;
    for (const TextLink& link : FindTextLinks(ViewerLineGlyphs(window, line, EndColumn(window)))) {
        if (column >= link.column && column < link.end) return link.address;
    }
    return {};
}

void ClickViewer(ViewerWindow& window, ViewerPlatform& platform, int32_t x, int32_t y) {
    const std::string address = ViewerLinkAt(window, x, y);
    if (address.empty()) return;
    if (platform.OpenAddress(address)) {
        ShowViewerNotice(window, platform, "Opening " + address);
    } else {
        ShowViewerNotice(window, platform, address + " cannot be opened");
    }
}

}  // namespace qor
