// Renders a module through the player, exactly as the program plays it, for one pass of its
// song and a few seconds into the next, and measures the 16-bit output.
#pragma once

#include <cstdint>

#include "qorxm.h"

namespace qor {

struct LevelReport {
    bool passEnded = false;      // the song came back to its restart position
    uint64_t passFrames = 0;     // frames until it did
    uint64_t restartFrames = 0;  // frames until play first reached the restart position
    uint64_t frames = 0;         // frames measured, the pass and the tail
    uint64_t saturated = 0;      // samples at -32768 or 32767
    int32_t peak = 0;            // largest magnitude of any sample
    double rms = 0;              // over all samples, on the 16-bit scale
};

// From the song's start, and tailSeconds after the pass; a song that has not come back after
// limitSeconds is cut there (passEnded stays false). False when the handle gives no facts.
bool MeasureLevels(qorxm_player* player, double tailSeconds, double limitSeconds,
                   LevelReport& report);

}  // namespace qor
