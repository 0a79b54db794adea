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

}  // namespace qor
