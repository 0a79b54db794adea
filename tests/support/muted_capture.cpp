/*
 * Narrows the difference between capture and render from both ends: equal bytes are skipped from
 * the front, then from the back, and the two match when the capture holds only zeros in what is
 * left.
 */
#include "tests/support/muted_capture.h"

#include <algorithm>
#include <optional>

#include "tests/support/capture_alignment.h"

namespace qor {

MutedCapture MatchMutedCapture(const std::vector<uint8_t>& capture,
                               const std::vector<uint8_t>& render,
                               std::optional<uint64_t> leadingBytes) {
    MutedCapture match;
    const std::optional<uint64_t> leading =
        leadingBytes ? leadingBytes : LeadingSilence(capture, render);
    if (!leading || *leading > capture.size() || *leading % 4 != 0) return match;
    match.leadingBytes = *leading;
    const uint8_t* heard = capture.data() + match.leadingBytes;
    const uint64_t length = std::min<uint64_t>(capture.size() - match.leadingBytes, render.size());
    match.comparedBytes = length;
    uint64_t start = 0;
    while (start < length && heard[start] == render[start]) ++start;
    // Stopping at start keeps the two scans from crossing. When nothing differs the stretch is
    // empty, and all_of over an empty range is true, so the match is in step.
    uint64_t end = length;
    while (end > start && heard[end - 1] == render[end - 1]) --end;
    match.mutedStart = start;
    match.mutedEnd = end;
    match.inStep = std::all_of(heard + start, heard + end, [](uint8_t b) { return b == 0; });
    return match;
}

}  // namespace qor
