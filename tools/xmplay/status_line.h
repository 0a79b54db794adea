// The one-line status xmplay shows on a terminal, redrawn in place.
#pragma once

#include <cstdint>
#include <string>

namespace qor {

struct StatusView {
    int fileNumber = 0;  // 1-based
    int fileCount = 0;
    std::string title;
    uint64_t passFrame = 0;    // heard of the pass that plays
    uint64_t passFrames = 0;   // that pass's length; 0 when not known
    uint32_t passes = 1;       // passes to play; 0 for forever
    uint32_t passesEnded = 0;  // of those, ended
    int order = 0;             // from 0; shown from 1, as the count counts
    int orderCount = 0;
    int row = 0;
    int speed = 0;
    int bpm = 0;
    int voices = 0;
    bool paused = false;
    bool muted = false;
};

// "1/2 Title  0:42.3 / 2:31.0  order 3/16 row 23  speed 6 bpm 125  voices 12 [paused]",
// in width - 1 columns so that it never wraps: the title (shown safely, see SafeText) is cut
// to fit, down to 8 columns, and then the fields after it are left out whole from the end;
// the flags stay.
std::string StatusText(const StatusView& view, int width);

// Sets where in its pass the song is heard and how long that pass is: the first pass
// (firstFrames long, 0 when not known) from the song's start, each later one (laterFrames
// long, 0 when not known) from the end of the one before.
void PlacePass(uint64_t firstFrames, uint64_t laterFrames, uint64_t songFrame, uint32_t passesEnded,
               StatusView& view);

// m:ss.t of a number of frames (tenths rounded down).
std::string FormatTime(uint64_t frames);

// "keys: space/p pause  m mute  ...  q quit" in width - 1 columns, each key's entry shown
// whole or left out (the later ones first).
std::string KeyHelpLine(int width);

// What rewrites the line in place: carriage return, the text, erase to the line's end.
std::string StatusLine(const std::string& text);

// Erases the status line (carriage return, erase to the line's end).
const char* ClearStatusLine();

}  // namespace qor
