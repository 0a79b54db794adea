#include "text/text_lines.h"

namespace qor {

size_t LineEnd(const uint8_t* text, size_t size, size_t start) {
    size_t end = start;
    while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
    return end;
}

size_t NextLineStart(const uint8_t* text, size_t size, size_t lineEnd) {
    if (lineEnd >= size) return size;
    if (text[lineEnd] == '\r' && lineEnd + 1 < size && text[lineEnd + 1] == '\n') {
        return lineEnd + 2;
    }
    return lineEnd + 1;
}

void IndexTextLines(const uint8_t* text, size_t size, size_t maxLines, TextLines& lines) {
    lines.checkpoints.clear();
    lines.lineCount = 0;
    size_t start = 0;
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

}  // namespace qor
