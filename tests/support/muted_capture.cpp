#include "tests/support/muted_capture.h"

#include <algorithm>
#include <cstddef>

namespace qor {
namespace {

uint64_t FirstSound(const std::vector<uint8_t>& bytes) {
    const auto found = std::find_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b; });
    return static_cast<uint64_t>(found - bytes.begin());
}

}  // namespace

MutedCapture MatchMutedCapture(const std::vector<uint8_t>& capture,
                               const std::vector<uint8_t>& render) {
    MutedCapture match;
    const uint64_t soundInCapture = FirstSound(capture);
    const uint64_t soundInRender = FirstSound(render);
    if (soundInCapture >= capture.size() || soundInRender >= render.size() ||
        soundInCapture < soundInRender || (soundInCapture - soundInRender) % 4 != 0) {
        return match;
    }
    match.leadingBytes = soundInCapture - soundInRender;
    const uint8_t* heard = capture.data() + match.leadingBytes;
    const uint64_t length = std::min<uint64_t>(capture.size() - match.leadingBytes, render.size());
    match.comparedBytes = length;
    uint64_t start = 0;
    while (start < length && heard[start] == render[start]) ++start;
    uint64_t end = length;
    while (end > start && heard[end - 1] == render[end - 1]) --end;
    match.mutedStart = start;
    match.mutedEnd = end;
    match.inStep = std::all_of(heard + start, heard + end, [](uint8_t b) { return b == 0; });
    return match;
}

}  // namespace qor
