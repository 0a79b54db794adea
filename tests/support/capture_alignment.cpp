/*
 * Measures the capture's extra silence as the distance between the first nonzero bytes of the two
 * buffers.
 */
#include "tests/support/capture_alignment.h"

#include <algorithm>

namespace qor {
namespace {

uint64_t FirstSound(const std::vector<uint8_t>& bytes) {
    const auto found = std::find_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b; });
    return static_cast<uint64_t>(found - bytes.begin());
}

}  // namespace

std::optional<uint64_t> LeadingSilence(const std::vector<uint8_t>& capture,
                                       const std::vector<uint8_t>& render) {
    const uint64_t soundInCapture = FirstSound(capture);
    const uint64_t soundInRender = FirstSound(render);
    // FirstSound returns the size for a silent or empty buffer. Testing the order first keeps the
    // unsigned subtraction from wrapping; 12 against 4 gives 8.
    if (soundInCapture >= capture.size() || soundInRender >= render.size() ||
        soundInCapture < soundInRender || (soundInCapture - soundInRender) % 4 != 0) {
        return std::nullopt;
    }
    return soundInCapture - soundInRender;
}

}  // namespace qor
