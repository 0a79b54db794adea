// The one-line status xmplay shows on a terminal, redrawn in place.
#pragma once

#include <cstdint>
#include <string>

namespace qor {

struct StatusView {
    int fileNumber = 0;  // 1-based
    int fileCount = 0;
    std::string title;
    uint64_t songFrame = 0;    // heard of the song so far
    uint64_t passFrames = 0;   // one pass's length; 0 when not known
    uint32_t passes = 1;       // passes to play; 0 for forever
    uint32_t passesEnded = 0;  // of those, ended
    int order = 0;
    int orderCount = 0;
    int row = 0;
    int speed = 0;
    int bpm = 0;
    int voices = 0;
    bool paused = false;
    bool muted = false;
};

// "1/2 Title  0:42.3 / 2:31.0  order 3/16 row 23  speed 6 bpm 125  voices 12 [paused]",
// shortened (the title first) to fit in width - 1 columns, so that it never wraps.
std::string StatusText(const StatusView& view, int width);

// m:ss.t of a number of frames (tenths rounded down).
std::string FormatTime(uint64_t frames);

// What rewrites the line in place: carriage return, the text, erase to the line's end.
std::string StatusLine(const std::string& text);

// Erases the status line (carriage return, erase to the line's end).
const char* ClearStatusLine();

}  // namespace qor
