// A double held within bounds by two comparisons, inline where the library's fmin and fmax
// would be calls.
#pragma once

namespace qor {

// The same as std::fmin(std::fmax(value, low), high) for bounds low <= high that are not
// NaN and not zero: a NaN gives low, as fmax gives it.
inline double ClampedNumber(double value, double low, double high) {
    if (!(value >= low)) return low;
    return value > high ? high : value;
}

}  // namespace qor
