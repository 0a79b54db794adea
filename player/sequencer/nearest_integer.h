// Rounding a double to the nearest integer without a library call: the baseline x86-64
// processor has no rounding instruction, so std::nearbyint is a call through the PLT, made
// several times per channel and tick.
#pragma once

#include <cstdint>

namespace qor {

// The largest magnitude NearestInteger rounds exactly.
constexpr double NearestIntegerLimit = 2251799813685248.0;  // 2^51

// std::nearbyint(value) as an integer, for |value| <= 2^51 and in every rounding mode: the
// sum with 1.5 x 2^52 has no fraction bits, so it is the value rounded as the mode says, and
// taking the constant away again is exact. The project never lets the compiler reassociate
// floating-point sums, which would fold the two steps away.
inline int64_t NearestInteger(double value) {
    constexpr double Shift = 6755399441055744.0;  // 1.5 x 2^52
    return static_cast<int64_t>((value + Shift) - Shift);
}

}  // namespace qor
