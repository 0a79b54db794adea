// What a render does to the mix before its samples are stored: the gain, the stereo width
// and the fade, then the rounding to the output's samples, clipped samples counted. The
// 16-bit render at 0 dB, full width and no fade takes the player's own samples instead and
// is not shaped at all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/xmrender/arguments.h"
#include "tools/xmrender/fade.h"

namespace qor {

struct Shaping {
    double gain = 1;        // a factor (10 ^ (dB / 20))
    double separation = 1;  // how much of the sides' difference is kept: 0 mono, 1 as mixed

    static Shaping Of(double gainDb, bool mono, uint32_t separationPercent);
    bool Neutral() const { return gain == 1 && separation == 1; }
};

// Shapes frames of the mix as floats (full scale at 1.0) that start at frame `first` of the
// render and stores them in `out` in the format (int16_t, int32_t holding 24 bits, or float);
// integer samples beyond full scale are clipped and counted in `clipped`.
void ShapeFrames(const float* mix, size_t frames, uint64_t first, const Shaping& shaping,
                 const FadeOut& fade, SampleFormat format, void* out, uint64_t& clipped);

}  // namespace qor
