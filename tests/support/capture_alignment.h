// Where the music in an audio capture begins against an offline render of it: the capture's
// first sound lined up with the render's on a frame boundary.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace qor {

// The bytes of silence before the capture's first sound that the render lacks (a whole number
// of 16-bit stereo frames); nullopt when either is silent throughout or the two do not line
// up on a frame.
std::optional<uint64_t> LeadingSilence(const std::vector<uint8_t>& capture,
                                       const std::vector<uint8_t>& render);

}  // namespace qor
