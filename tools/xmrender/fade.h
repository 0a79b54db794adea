// The fade-out at the end of a render: over its last frames the samples fall linearly
// towards silence, which they would reach on the frame after the last.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qor {

struct FadeOut {
    uint64_t totalFrames = 0;  // the render's length
    uint64_t frames = 0;       // the fade's length, at most totalFrames

    // Fades the stereo frames (left, right, ...) that start at frame `first` of the render,
    // where they lie in the fade: frame i is scaled by (totalFrames - i) / frames, rounded.
    void Apply(int16_t* samples, size_t count, uint64_t first) const;
};

}  // namespace qor
