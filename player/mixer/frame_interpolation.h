// The value one frame reads from a sample: linear interpolation between the frame at the
// position's integer part and the next one, exact in double precision.
#pragma once

#include <cstdint>

namespace qor {

// The fraction's lowest bit takes no part: v = s[i] + (s[i+1] - s[i]) * (f >> 1) * 2^-31.
// Every step is exact: the product has at most 48 significant bits.
inline double InterpolatedValue(const int16_t* data, uint64_t position) {
    const uint32_t frame = static_cast<uint32_t>(position >> 32);
    const uint32_t weight = static_cast<uint32_t>(position) >> 1;
    const int32_t first = data[frame];
    const int32_t difference = data[frame + 1] - first;
    return static_cast<double>(first) +
           static_cast<double>(difference) * (static_cast<double>(weight) * 0x1p-31);
}

// Adds one stereo frame: each float is read, the double product added in double
// precision, and the sum stored as single precision.
inline void AddFrame(float* frame, double left, double right) {
    frame[0] = static_cast<float>(static_cast<double>(frame[0]) + left);
    frame[1] = static_cast<float>(static_cast<double>(frame[1]) + right);
}

}  // namespace qor
