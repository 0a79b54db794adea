// Comparing an audio capture with an offline render when the sound was muted for a while:
// the capture must be the render, from its first sound on, except for one stretch of
// silence, after which the render goes on in step as if it had never been interrupted.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace qor {

struct MutedCapture {
    bool inStep = false;        // all of the above holds
    uint64_t leadingBytes = 0;  // silence in the capture before the render's first byte
    // The muted stretch, in bytes of the render; start == end when nothing differs.
    uint64_t mutedStart = 0;
    uint64_t mutedEnd = 0;
    uint64_t comparedBytes = 0;  // bytes of the render that the capture covers
};

// The capture may start with silence (a whole number of frames) that the render lacks, found
// by lining up the first sounds of both unless leadingBytes gives it (a capture muted from
// its start has no first sound to line up); it may be shorter or longer than the render,
// only the bytes both hold are compared.
MutedCapture MatchMutedCapture(const std::vector<uint8_t>& capture,
                               const std::vector<uint8_t>& render,
                               std::optional<uint64_t> leadingBytes = std::nullopt);

}  // namespace qor
