// Comparing what an audio driver wrote to its capture file with an offline render: the
// capture may begin with silence written before playback started.
#pragma once

#include <cstdint>
#include <vector>

namespace qor {

struct CaptureMatch {
    bool aligned = false;        // the first sound of both lines up on a frame boundary
    uint64_t leadingBytes = 0;   // silence in the capture before the music
    uint64_t matchingBytes = 0;  // bytes of music equal to the render from its start
};

// Lines the capture's first non-zero byte up with the render's and counts how many bytes
// from the render's start on are equal.
CaptureMatch MatchCapture(const std::vector<uint8_t>& capture, const std::vector<uint8_t>& render);

}  // namespace qor
