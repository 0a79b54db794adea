/*
 * Scales a block of samples in place, using its position in the render, so blocks can be of any
 * size.
 */
#include "tools/xmrender/fade.h"

#include <algorithm>
#include <cmath>

namespace qor {

void FadeOut::Apply(int16_t* samples, size_t count, uint64_t first) const {
    // Without a fade start equals totalFrames, so the loop never runs and never divides by zero.
    const uint64_t start = totalFrames - frames;
    const uint64_t end = std::min<uint64_t>(first + count, totalFrames);
    for (uint64_t frame = std::max(first, start); frame < end; ++frame) {
        const double gain = static_cast<double>(totalFrames - frame) / static_cast<double>(frames);
        int16_t* pair = samples + 2 * (frame - first);
        for (int side = 0; side < 2; ++side)
            pair[side] = static_cast<int16_t>(std::lround(pair[side] * gain));
    }
}

}  // namespace qor
