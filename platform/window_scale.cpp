#include "platform/window_scale.h"

#include <algorithm>
#include <cmath>

namespace qor {

int32_t ChooseWindowScale(int32_t requested, float displayDpi) {
    if (requested != 0) return std::clamp(requested, SmallestWindowScale, LargestWindowScale);
    // In whole dots per inch, as the display states them: its size in whole millimetres
    // makes a nominal 192 come out a little lower.
    return std::nearbyint(displayDpi) >= HighDensityDpi ? 2 : 1;
}

int32_t FitWindowScale(int32_t scale, int32_t width, int32_t height, int32_t screenWidth,
                       int32_t screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return scale;
    while (scale > SmallestWindowScale &&
           (int64_t{width} * scale > screenWidth || int64_t{height} * scale > screenHeight)) {
        --scale;
    }
    return scale;
}

}  // namespace qor
