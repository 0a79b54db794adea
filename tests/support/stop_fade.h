// What an audio capture holds where the device was stopped while the music sounded: the render
// up to the stop, then the render's next frames falling to silence, then only silence. Frame k
// of the fade (k < levels - 1) is the render's frame scaled by (levels - 1 - k) / levels,
// rounded towards zero, as the device scales it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tests/support/muted_capture.h"

namespace qor {

// The capture's 16-bit stereo frames, one 32-bit word each.
std::vector<uint32_t> CaptureFrames(std::span<const uint8_t> bytes);

// The frame with both samples scaled by level / levels, rounded towards zero.
uint32_t ScaledFrame(uint32_t frame, uint32_t level, uint32_t levels);

// Whether heard's frames from `stop` on are the render's from there, faded out.
bool FadesOutFrom(std::span<const uint32_t> heard, std::span<const uint32_t> render, size_t stop,
                  uint32_t levels);

// The stop that ends `heard` (a capture's frames lined up with the render's): the latest frame
// from which heard fades out and then holds only silence to its end; nullopt when none does.
std::optional<size_t> FinalStopFade(std::span<const uint32_t> heard,
                                    std::span<const uint32_t> render, uint32_t levels);

// The capture up to its final stop fade, as MatchMutedCapture sees it (comparedBytes ends at
// the stop, leadingBytes as there); not in step when the capture does not end with the fade.
MutedCapture MatchStoppedCapture(const std::vector<uint8_t>& capture,
                                 const std::vector<uint8_t>& render, uint32_t levels,
                                 std::optional<uint64_t> leadingBytes = std::nullopt);

}  // namespace qor
