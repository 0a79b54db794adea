/*
 * Splits a text at its line breaks and finds where a line starts without storing every start.
 * IndexTextLines has to run first; it records an offset once per stride, and LineStart walks
 * forward from the nearest one. CachedLineStart puts a sliding window of consecutive starts in
 * front of that walk, and CachedLineBounds takes both ends of a line from it. Only offsets are
 * kept, so later calls must pass the same text that was indexed. Lookups change the cache even
 * through a const TextLines.
 */
#include "text/text_lines.h"

namespace qor {

size_t LineEnd(const uint8_t* text, size_t size, size_t start) {
    size_t end = start;
    while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
    return end;
}

size_t NextLineStart(const uint8_t* text, size_t size, size_t lineEnd) {
    if (lineEnd >= size) return size;
    // Taken as two breaks, CR LF would add an empty line after each line.
    if (text[lineEnd] == '\r' && lineEnd + 1 < size && text[lineEnd + 1] == '\n') {
        return lineEnd + 2;
    }
    return lineEnd + 1;
}

void IndexTextLines(const uint8_t* text, size_t size, size_t maxLines, TextLines& lines) {
    lines.checkpoints.clear();
    lines.lineCount = 0;
    // Cached offsets belong to the text indexed before, so they go along with its checkpoints.
    lines.cachedFirst = 0;
    lines.cachedStarts.clear();
    size_t start = 0;
    // After a final break start equals size, so "a\n" counts as one line and an empty text as
    // none.
    while (start < size && lines.lineCount < maxLines) {
        if (lines.lineCount % LineCheckpointStride == 0) lines.checkpoints.push_back(start);
        ++lines.lineCount;
        start = NextLineStart(text, size, LineEnd(text, size, start));
    }
}

size_t LineStart(const uint8_t* text, size_t size, const TextLines& lines, size_t line) {
    size_t start = lines.checkpoints[line / LineCheckpointStride];
    for (size_t skip = line % LineCheckpointStride; skip > 0; --skip) {
        start = NextLineStart(text, size, LineEnd(text, size, start));
    }
    return start;
}

namespace {

// Start of line, walked from its checkpoint; for lines.lineCount, where the indexed text ends.
size_t WalkedLineStart(const uint8_t* text, size_t size, const TextLines& lines, size_t line) {
    if (line < lines.lineCount) return LineStart(text, size, lines, line);
    if (lines.lineCount == 0) return 0;
    const size_t last = LineStart(text, size, lines, lines.lineCount - 1);
    return NextLineStart(text, size, LineEnd(text, size, last));
}

}  // namespace

size_t CachedLineStart(const uint8_t* text, size_t size, const TextLines& lines, size_t line) {
    std::vector<size_t>& starts = lines.cachedStarts;
    const size_t first = lines.cachedFirst;
    if (line >= first && line < first + starts.size()) return starts[line - first];
    // A jump elsewhere restarts the window at this one line; only the line right after the window
    // extends it.
    if (starts.empty() || line != first + starts.size()) {
        starts.assign(1, WalkedLineStart(text, size, lines, line));
        lines.cachedFirst = line;
        return starts.back();
    }
    // Dropping half at once means the remaining starts are moved once per 2048 new lines, not for
    // each one.
    if (starts.size() == LineCacheSize) {
        starts.erase(starts.begin(), starts.begin() + LineCacheSize / 2);
        lines.cachedFirst += LineCacheSize / 2;
    }
    starts.push_back(NextLineStart(text, size, LineEnd(text, size, starts.back())));
    return starts.back();
}

void CachedLineBounds(const uint8_t* text, size_t size, const TextLines& lines, size_t line,
                      size_t& start, size_t& end) {
    start = CachedLineStart(text, size, lines, line);
    // The call before left line in the window, so this one is a hit or a single step further.
    end = CachedLineStart(text, size, lines, line + 1);
    // The next line starts after this one's break: CR LF, LF or CR, or none at the text's end.
    if (end > start && text[end - 1] == '\n') {
        --end;
        if (end > start && text[end - 1] == '\r') --end;
    } else if (end > start && text[end - 1] == '\r') {
        --end;
    }
}

}  // namespace qor
