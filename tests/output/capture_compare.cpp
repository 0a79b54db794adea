/*
 * Skips the capture's leading silence, then counts equal bytes up to the first difference or the
 * end of the shorter buffer.
 */
#include "tests/output/capture_compare.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "tests/support/capture_alignment.h"

namespace qor {

CaptureMatch MatchCapture(const std::vector<uint8_t>& capture, const std::vector<uint8_t>& render) {
    CaptureMatch match;
    const std::optional<uint64_t> leading = LeadingSilence(capture, render);
    if (!leading) return match;
    match.aligned = true;
    match.leadingBytes = *leading;
    // Keeps std::mismatch inside both buffers: 100 captured bytes, 8 of them leading, against a
    // render of 200 compare 92.
    const uint64_t length = std::min<uint64_t>(capture.size() - match.leadingBytes, render.size());
    const auto start = capture.begin() + static_cast<ptrdiff_t>(match.leadingBytes);
    const auto end = std::mismatch(start, start + static_cast<ptrdiff_t>(length), render.begin());
    match.matchingBytes = static_cast<uint64_t>(end.first - start);
    return match;
}

}  // namespace qor
