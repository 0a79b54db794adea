#include "tests/output/capture_compare.h"

#include <algorithm>
#include <cstddef>

namespace qor {
namespace {

uint64_t FirstSound(const std::vector<uint8_t>& bytes) {
    const auto found = std::find_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b; });
    return static_cast<uint64_t>(found - bytes.begin());
}

}  // namespace

CaptureMatch MatchCapture(const std::vector<uint8_t>& capture, const std::vector<uint8_t>& render) {
    CaptureMatch match;
    const uint64_t soundInCapture = FirstSound(capture);
    const uint64_t soundInRender = FirstSound(render);
    if (soundInCapture >= capture.size() || soundInRender >= render.size() ||
        soundInCapture < soundInRender || (soundInCapture - soundInRender) % 4 != 0) {
        return match;
    }
    match.aligned = true;
    match.leadingBytes = soundInCapture - soundInRender;
    const uint64_t length = std::min<uint64_t>(capture.size() - match.leadingBytes, render.size());
    const auto start = capture.begin() + static_cast<ptrdiff_t>(match.leadingBytes);
    const auto end = std::mismatch(start, start + static_cast<ptrdiff_t>(length), render.begin());
    match.matchingBytes = static_cast<uint64_t>(end.first - start);
    return match;
}

}  // namespace qor
