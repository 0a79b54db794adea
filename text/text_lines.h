// The lines of an 8-bit text. CR LF, a lone LF and a lone CR each end a line; the bytes after
// the last line break, when there are any, form the last line. Every other byte, NUL
// included, belongs to its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qor {

constexpr size_t LineCheckpointStride = 64;

// How many consecutive line starts the cache keeps at most.
constexpr size_t LineCacheSize = 4096;

struct TextLines {
    // Where lines 0, LineCheckpointStride, 2 * LineCheckpointStride, ... start.
    std::vector<size_t> checkpoints;
    size_t lineCount = 0;
    // The starts of the lines last asked for, of lines cachedFirst, cachedFirst + 1, ...: a
    // paint finds them again without walking lines, which may be megabytes long. The start
    // of line lineCount is where the indexed text ends.
    mutable size_t cachedFirst = 0;
    mutable std::vector<size_t> cachedStarts;
};

// Counts the lines of text, up to maxLines (further lines are left out), and keeps a start
// for every LineCheckpointStride-th.
void IndexTextLines(const uint8_t* text, size_t size, size_t maxLines, TextLines& lines);

// End of the line that starts at start: the offset of its line break, or size.
size_t LineEnd(const uint8_t* text, size_t size, size_t start);
// Start of the line after the one that ends at lineEnd.
size_t NextLineStart(const uint8_t* text, size_t size, size_t lineEnd);
// Start of line (line < lines.lineCount).
size_t LineStart(const uint8_t* text, size_t size, const TextLines& lines, size_t line);

// Start of line (line <= lines.lineCount), from the cache when it holds it or the line just
// after it, else walked from the checkpoint before it and cached.
size_t CachedLineStart(const uint8_t* text, size_t size, const TextLines& lines, size_t line);
// The bytes of line (line < lines.lineCount) without its line break: [start, end).
void CachedLineBounds(const uint8_t* text, size_t size, const TextLines& lines, size_t line,
                      size_t& start, size_t& end);

}  // namespace qor
