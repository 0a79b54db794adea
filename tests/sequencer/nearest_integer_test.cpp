// The inline rounding gives std::nearbyint's integer for every value it is used on: halves
// to even on both sides of zero, the neighbours of the halves, the integer range's ends and
// the largest magnitude it takes.
#include "player/sequencer/nearest_integer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace qor {
namespace {

// Compares as 64-bit integers, since the inputs go past the 32-bit range. std::nearbyint follows
// the current rounding mode, which is halves to even by default, so 2.5 must give 2 and 1.5 also
// 2. A failure prints the value in hexfloat, which tells adjacent doubles apart.
void ExpectAsNearbyint(double value) {
    EXPECT_EQ(NearestInteger(value), static_cast<int64_t>(std::nearbyint(value)))
        << std::hexfloat << value;
}

TEST(NearestInteger, EdgeValuesRoundAsNearbyint) {
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 to it rounds up to 1.0, so a
    // plain add-and-floor would give 1 instead of 0.
    const double edges[] = {0.0,
                            -0.0,
                            0.5,
                            1.5,
                            2.5,
                            -0.5,
                            -1.5,
                            -2.5,
                            0.49999999999999994,
                            -0.49999999999999994,
                            2147483647.0,
                            2147483646.5,
                            2147483647.5,
                            -2147483648.0,
                            -2147483648.5,
                            -2147483647.5,
                            2048.0,
                            -2048.0,
                            NearestIntegerLimit,
                            -NearestIntegerLimit,
                            NearestIntegerLimit - 0.5,
                            -NearestIntegerLimit + 0.5,
                            NearestIntegerLimit - 1.5,
                            1e-300,
                            -1e-300};
    for (const double edge : edges) {
        // Steps away from zero; -0.0 < 0 is false, so both zeros step to the smallest positive
        // double.
        const double outwards = std::nextafter(edge, edge < 0 ? -INFINITY : INFINITY);
        ExpectAsNearbyint(edge);
        ExpectAsNearbyint(std::nextafter(edge, 0.0));
        // The outward neighbour of either limit lies beyond the accepted magnitude, so it is
        // skipped.
        if (std::fabs(outwards) <= NearestIntegerLimit) ExpectAsNearbyint(outwards);
    }
}

TEST(NearestInteger, EveryQuarterStepAndRandomValuesRoundAsNearbyint) {
    // Quarters are exact in binary, so this meets every half from -1023.5 to 1023.5 exactly.
    for (int quarters = -4096; quarters <= 4096; ++quarters) ExpectAsNearbyint(quarters / 4.0);
    // The fixed seed repeats the same engine sequence on each run.
    std::mt19937_64 random(22);
    // A uniform draw over a wide range rarely lands near zero, so the small ranges are sampled
    // separately.
    for (const double range : {1.0, 300.0, 70000.0, 4294967296.0, NearestIntegerLimit}) {
        std::uniform_real_distribution<double> values(-range, range);
        for (int i = 0; i < 20000; ++i) ExpectAsNearbyint(values(random));
    }
}

}  // namespace
}  // namespace qor
