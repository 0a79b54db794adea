#include "player/sequencer/pitch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "player/sequencer/clamped_number.h"
#include "player/sequencer/nearest_integer.h"

namespace qor {

namespace {

constexpr float OneTwelfth = 0.0833333358f;
// Far beyond the range of a double: the result is 0 or infinite either way, and the integer
// power stays representable.
constexpr double ExponentLimit = 2048.0;

// The Amiga period of note k with finetune 0, rounded to the nearest integer.
int64_t PlainPeriod(int64_t k) {
    const float exact = ScaledExp2(static_cast<float>(132 - k));
    const float limit = static_cast<float>(std::numeric_limits<int32_t>::max());
    return NearestInteger(std::min(exact, limit));
}

// value * 2^exponent. Where both 2^exponent and the product are normal doubles (value is
// 2^remainder, between 0.7 and 1.5) the product is exact, as ldexp's result is; elsewhere
// ldexp rounds a result beyond the normal range.
double ScaleByPowerOfTwo(double value, int exponent) {
    if (exponent < -1021 || exponent > 1022) return std::ldexp(value, exponent);
    return value * std::bit_cast<double>(static_cast<uint64_t>(exponent + 1023) << 52);
}

}  // namespace

// The product with 1/12 is exact in double precision (a float times a float), and the split
// into an integer power and a remainder in -0.5..0.5 is exact too, so the only roundings are
// those of 2^remainder, of the product with 13.375 and of the final conversion to float.
float ScaledExp2(float x) {
    const double exponent = ClampedNumber(static_cast<double>(x) * static_cast<double>(OneTwelfth),
                                          -ExponentLimit, ExponentLimit);
    const int64_t whole = NearestInteger(exponent);
    const double power = ScaleByPowerOfTwo(std::exp2(exponent - static_cast<double>(whole)),
                                           static_cast<int>(whole));
    return static_cast<float>(power * 13.375);
}

// A positive finetune moves towards the semitone above, a negative one towards the semitone
// below; note 0 has no semitone below and extrapolates with the interval above. The shift
// rounds the correction down.
int32_t NotePeriod(int32_t note, int32_t finetune) {
    const int64_t base = PlainPeriod(note);
    const int64_t interval = (finetune < 0 && note != 0) ? base - PlainPeriod(int64_t{note} - 1)
                                                         : PlainPeriod(int64_t{note} + 1) - base;
    const int64_t period = base + ((int64_t{finetune} * interval) >> 7);
    return static_cast<int32_t>(std::clamp<int64_t>(period, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t ModeNotePeriod(const Module& module, uint8_t note, int32_t finetune) {
    if ((module.flags & ModuleLinearFrequencies) != 0) return 7680 - 64 * note - finetune / 2;
    return NotePeriod(note, finetune);
}

}  // namespace qor
