#include <algorithm>
#include <array>

#include "viewer/viewer_texts.h"
#include "viewer/viewer_window.h"

namespace qor {
namespace {

constexpr int32_t MarkRows = 9;
constexpr int32_t MarkTop = 11;
// Each row from the left, '#' for a pixel of the mark.
using MarkPicture = std::array<const char*, MarkRows>;
constexpr MarkPicture PausedMark = {"##.##", "##.##", "##.##", "##.##", "##.##",
                                    "##.##", "##.##", "##.##", "##.##"};
constexpr MarkPicture MutedMark = {"...#.......", "..##.......", "###.#.#...#",
                                   "#...#..#.#.", "#...#...#..", "#...#..#.#.",
                                   "###.#.#...#", "..##.......", "...#......."};
// The rows of the bar that shows where a wide text is shown.
constexpr int32_t SidewaysBarTop = 26;
// Where the marks stand, from the header's right edge.
constexpr int32_t PausedMarkFromRight = 12;
constexpr int32_t MutedMarkFromRight = 28;

void DrawMark(Canvas& canvas, const MarkPicture& picture, int32_t left, Pixel color) {
    for (int32_t row = 0; row < MarkRows; ++row) {
        for (int32_t column = 0; picture[row][column] != '\0'; ++column) {
            if (picture[row][column] == '#') SetPixel(canvas, left + column, MarkTop + row, color);
        }
    }
}

// Where the text area stands in the width of a text wider than it: a bar along the header's
// bottom, as far into the header's width as the area is into the text's.
void DrawSidewaysPlace(ViewerWindow& window, const Rect& box, Pixel color) {
    const int64_t width = window.textColumns * CellWidth;
    const int64_t shown = -int64_t{window.textRect.left};
    const int64_t track = box.right - box.left - 2;
    const int64_t from = box.left + 1 + shown * track / width;
    const int64_t to =
        box.left + 1 + std::min(width, shown + window.textArea.right) * track / width;
    const Rect bar = {static_cast<int32_t>(from), SidewaysBarTop, static_cast<int32_t>(to),
                      SidewaysBarTop + 2};
    FillRect(window.canvas, bar, color);
}

}  // namespace

void DrawViewerHeaderLine(ViewerWindow& window, const DrawingObjects& objects, const Rect& box) {
    const Pixel color = PixelFromColorValue(HeaderTextColor);
    const std::string_view line =
        window.notice.empty() ? std::string_view(HeaderText) : std::string_view(window.notice);
    DrawLineCentred(window.canvas, objects.headerFont, line, box, color);
    // A pause sets the timer's period to -1 (ToggleViewerPause).
    if (window.timerPeriod < 0) {
        DrawMark(window.canvas, PausedMark, box.right - PausedMarkFromRight, color);
    }
    if (window.muted) DrawMark(window.canvas, MutedMark, box.right - MutedMarkFromRight, color);
    if (ViewerTextIsWide(window)) DrawSidewaysPlace(window, box, color);
}

void RedrawViewerHeader(ViewerWindow& window, const DrawingObjects& objects) {
    Canvas& canvas = window.canvas;
    const int32_t right = window.clientRect.right;
    const Rect clip = canvas.clip;
    // Inside the frame and above the separator line, which stay as they were drawn.
    const Rect inside = {2, 2, right - 2, HeaderBottom};
    canvas.clip = IntersectRects({0, 0, canvas.width, canvas.height}, inside);
    FillRect(canvas, inside, objects.backgroundBrush);
    DrawViewerHeaderLine(window, objects, {1, 1, right - 1, HeaderBottom});
    canvas.clip = clip;
    window.headerStale = false;
}

void ShowViewerNotice(ViewerWindow& window, ViewerPlatform& platform, const std::string& text) {
    window.notice = text;
    window.headerStale = true;
    platform.SetTimer(NoticeTimerEvent, NoticeMilliseconds);
    platform.Invalidate();
}

void EndViewerNotice(ViewerWindow& window, ViewerPlatform& platform) {
    platform.KillTimer(NoticeTimerEvent);
    if (window.notice.empty()) return;
    window.notice.clear();
    window.headerStale = true;
    platform.Invalidate();
}

void MarkViewerHeaderStale(ViewerWindow& window, ViewerPlatform& platform) {
    window.headerStale = true;
    platform.Invalidate();
}

}  // namespace qor
