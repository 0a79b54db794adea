// How many screen pixels each canvas pixel of the window takes, across and down.
#pragma once

#include <cstdint>

namespace qor {

constexpr int32_t SmallestWindowScale = 1;
constexpr int32_t LargestWindowScale = 4;
// Displays of at least this many dots per inch show the window twice as large by default.
constexpr float HighDensityDpi = 192.0f;

// The scale asked for (SmallestWindowScale..LargestWindowScale); for 0 (none asked for), 2 on
// a display of at least HighDensityDpi (rounded to a whole number), else 1. displayDpi is 0
// when the display reports none.
int32_t ChooseWindowScale(int32_t requested, float displayDpi);

// The largest scale up to scale (at least SmallestWindowScale) at which a window of width x
// height fits a screen of screenWidth x screenHeight; scale itself when the screen's size is
// unknown (0).
int32_t FitWindowScale(int32_t scale, int32_t width, int32_t height, int32_t screenWidth,
                       int32_t screenHeight);

}  // namespace qor
