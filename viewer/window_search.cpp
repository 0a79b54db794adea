/*
 * Searches the text while the user types, and marks the match. Typed characters become one glyph
 * byte each in search.query, which is compared with the glyphs of one line at a time, so a match
 * cannot span lines. Find then moves the match into view, forces a redraw and shows the prompt in
 * window.notice. Scrolling is paused for the search and resumed by EndSearch only if the search
 * had paused it.
 */
#include <algorithm>
#include <vector>

#include "platform/bitmap_font.h"
#include "platform/cell_text.h"
#include "platform/virtual_keys.h"
#include "text/line_glyphs.h"
#include "text/utf8.h"
#include "viewer/viewer_texts.h"
#include "viewer/viewer_window.h"

namespace qor {
namespace {

// Folds A to Z only; other glyphs have to match exactly.
uint8_t Folded(uint8_t glyph) {
    return glyph >= 'A' && glyph <= 'Z' ? static_cast<uint8_t>(glyph + 32) : glyph;
}

// The first match in line at or after column from; false when there is none.
bool MatchInLine(const ViewerWindow& window, size_t line, int64_t from, ViewerMatch& match) {
    const std::string& query = window.search.query;
    const std::vector<PlacedGlyph> glyphs = ViewerLineGlyphs(window, line, INT64_MAX);
    // The query must not be empty, which Find checks: the length below reads the glyph at
    // query.size() - 1.
    for (size_t at = 0; at + query.size() <= glyphs.size(); ++at) {
        if (glyphs[at].column < from) continue;
        size_t same = 0;
        while (same < query.size() &&
               Folded(glyphs[at + same].glyph) == Folded(static_cast<uint8_t>(query[same]))) {
            ++same;
        }
        if (same == query.size()) {
            const int64_t last = glyphs[at + query.size() - 1].column;
            // The length counts columns, not glyphs: a first glyph in column 4 and a last in
            // column 9 give 6.
            match = {line, glyphs[at].column, last + 1 - glyphs[at].column};
            return true;
        }
    }
    return false;
}

// From line and column on, to the text's end and again from its start.
bool FindFrom(const ViewerWindow& window, size_t line, int64_t column, ViewerMatch& match) {
    const size_t count = window.lines.lineCount;
    for (size_t step = 0; step <= count && count > 0; ++step) {
        const size_t at = (line + step) % count;
        if (MatchInLine(window, at, step == 0 ? column : 0, match)) return true;
    }
    return false;
}

// The match within the text area: a third of the area from its top when it lies outside,
// and sideways as far as needed.
void BringIntoView(ViewerWindow& window, ViewerPlatform& platform, const ViewerMatch& match) {
    const Rect& area = window.textArea;
    const int64_t top = int64_t{window.textRect.top} + int64_t(match.line) * CellHeight;
    if (top < area.top || top + CellHeight > area.bottom) {
        const int64_t wanted =
            area.top + (area.bottom - area.top) / 3 - int64_t(match.line) * CellHeight;
        PlaceViewerText(window, platform,
                        static_cast<int32_t>(std::clamp<int64_t>(wanted, INT32_MIN, INT32_MAX)));
    }
    const int64_t left = window.textRect.left + match.column * CellWidth;
    const int64_t right = left + match.length * CellWidth;
    if (left < area.left || right > area.right) {
        // Leaves about eight columns visible before the match, but does not move the text's left
        // edge past 0.
        const int64_t wantedLeft =
            std::min<int64_t>(0, area.left + 8 * CellWidth - match.column * CellWidth);
        MoveViewerTextSideways(window, platform, (window.textRect.left - wantedLeft) / CellWidth);
    }
}

void ShowPrompt(ViewerWindow& window, ViewerPlatform& platform) {
    std::string shown;
    for (const char glyph : window.search.query) {
        // The query holds glyph codes, and a single byte from 0x80 up is not valid UTF-8, so it is
        // shown as a question mark.
        shown += static_cast<unsigned char>(glyph) < 0x80 ? glyph : '?';
    }
    window.notice = SearchPromptText + shown + "_";
    if (!window.search.query.empty() && !window.search.hasMatch) window.notice += SearchMissingText;
    // Stops the timer of an earlier notice, which would otherwise clear the prompt in the middle
    // of the search.
    platform.KillTimer(NoticeTimerEvent);
    MarkViewerHeaderStale(window, platform);
}

// Looks for the query from the match shown (advance: from the column after its start).
void Find(ViewerWindow& window, ViewerPlatform& platform, bool advance) {
    ViewerSearch& search = window.search;
    ViewerMatch match;
    const size_t line = search.hasMatch ? search.match.line : 0;
    // Without advance the search starts on the current match itself, so typing another letter can
    // extend it in place. With advance a match in column 10 is followed by a search from column
    // 11.
    const int64_t column = search.hasMatch ? search.match.column + (advance ? 1 : 0) : 0;
    search.hasMatch = !search.query.empty() && FindFrom(window, line, column, match);
    if (search.hasMatch) {
        search.match = match;
        BringIntoView(window, platform, match);
    }
    // The old mark has to go even when the text has not moved, and a repaint after no movement
    // would draw nothing.
    window.textAreaPainted = false;
    platform.Invalidate();
    ShowPrompt(window, platform);
}

void EndSearch(ViewerWindow& window, ViewerPlatform& platform) {
    ViewerSearch& search = window.search;
    // Read before the reset below wipes pausedIt. Scrolling may already run again, for instance
    // after a file was dropped, and toggling would then pause it.
    const bool resume = search.pausedIt && window.scrolling == 0;
    search = {};
    window.notice.clear();
    window.textAreaPainted = false;
    MarkViewerHeaderStale(window, platform);
    if (resume) ToggleViewerPause(window, platform);
}

}  // namespace

// Collects the glyphs with their columns. The line has to exist: LineAt and the modulo in FindFrom
// see to that.
std::vector<PlacedGlyph> ViewerLineGlyphs(const ViewerWindow& window, size_t line,
                                          int64_t endColumn) {
    size_t start = 0;
    size_t end = 0;
    CachedLineBounds(window.text.bytes, window.text.size, window.lines, line, start, end);
    std::vector<PlacedGlyph> glyphs;
    ForEachLineGlyph(window.text.bytes + start, end - start, window.text.encoding, endColumn,
                     [&](int64_t column, uint8_t glyph) {
                         glyphs.push_back({column, glyph});
                         return true;
                     });
    return glyphs;
}

void StartViewerSearch(ViewerWindow& window, ViewerPlatform& platform, bool fromSlash) {
    ViewerSearch& search = window.search;
    // Opening a search that is already active keeps its query and match and just shows the prompt
    // again.
    if (!search.active) {
        search = {};
        search.active = true;
        if (window.scrolling == 1) {
            ToggleViewerPause(window, platform);
            search.pausedIt = true;
        }
    }
    search.skipSlash = fromSlash;
    ShowPrompt(window, platform);
}

void TypeIntoViewerSearch(ViewerWindow& window, ViewerPlatform& platform, const char* utf8) {
    ViewerSearch& search = window.search;
    if (!search.active) return;
    std::string typed = utf8;
    // The slash that opened the search arrives as text as well.
    if (search.skipSlash && typed == "/") typed.clear();
    // Cleared by the first text to arrive, so slashes typed later become part of the query.
    search.skipSlash = false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(typed.data());
    for (size_t at = 0; at < typed.size();) {
        const Utf8Character character = DecodeUtf8(bytes + at, typed.size() - at);
        search.query += static_cast<char>(Cp437GlyphOf(character.codePoint));
        // The loop ends because the character's length moves it forward, so that length must not
        // be 0.
        at += character.length;
    }
    if (!typed.empty()) Find(window, platform, false);
}

// Returns true for keys the search keeps for itself; HandleViewerKey then does nothing more with
// them.
bool HandleViewerSearchKey(ViewerWindow& window, ViewerPlatform& platform, uint32_t virtualKey) {
    ViewerSearch& search = window.search;
    switch (virtualKey) {
        case VirtualKeyReturn:
            Find(window, platform, true);
            return true;
        case VirtualKeyEscape:
            EndSearch(window, platform);
            return true;
        case VirtualKeyBackspace:
            if (!search.query.empty()) search.query.pop_back();
            // Forgets the match, so the shortened query is looked for from the start of the text
            // again.
            search.hasMatch = false;
            if (!search.query.empty()) {
                Find(window, platform, false);
            } else {
                // Find is skipped for an empty query, so the removal of the old mark has to be
                // requested here.
                window.textAreaPainted = false;
                ShowPrompt(window, platform);
            }
            return true;
        default:
            // Letters, digits and signs are typed into the query, not taken as commands.
            return virtualKey != VirtualKeyUp && virtualKey != VirtualKeyDown &&
                   virtualKey != VirtualKeyPageUp && virtualKey != VirtualKeyPageDown &&
                   virtualKey != VirtualKeyHome && virtualKey != VirtualKeyEnd &&
                   virtualKey != VirtualKeyLeft && virtualKey != VirtualKeyRight &&
                   virtualKey != VirtualKeyF1;
    }
}

void DrawViewerMatch(ViewerWindow& window, const DrawingObjects& objects, const Rect& band) {
    const ViewerSearch& search = window.search;
    if (!search.active || !search.hasMatch) return;
    const int64_t left = window.textRect.left + search.match.column * CellWidth;
    const int64_t top = window.textRect.top + int64_t(search.match.line) * CellHeight;
    const Rect cells = {
        static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN / 2, INT32_MAX / 2)),
        static_cast<int32_t>(std::clamp<int64_t>(top, INT32_MIN / 2, INT32_MAX / 2)),
        static_cast<int32_t>(std::clamp<int64_t>(left + search.match.length * CellWidth,
                                                 INT32_MIN / 2, INT32_MAX / 2)),
        static_cast<int32_t>(std::clamp<int64_t>(top + CellHeight, INT32_MIN / 2, INT32_MAX / 2))};
    Canvas& canvas = window.canvas;
    const Rect clip = canvas.clip;
    // Clipped to the match's cells within the band, the fill and the whole text drawn again change
    // nothing else. The text is needed again because the fill covers the glyphs RedrawBand has
    // just drawn.
    canvas.clip = IntersectRects(clip, IntersectRects(band, cells));
    if (!IsEmptyRect(canvas.clip)) {
        FillRect(canvas, cells, PixelFromColorValue(MatchColor));
        DrawCellText(canvas, objects.textFont, window.text, window.lines, window.textRect.left,
                     window.textRect.top, PixelFromColorValue(NfoTextColor));
    }
    canvas.clip = clip;
}

}  // namespace qor
