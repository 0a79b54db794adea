// The mixed floats become 16-bit samples: rounded half to even and saturated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "player/output/ring_format.h"

namespace qor {

// Rounds half to even and saturates to -32768..32767.
int16_t ConvertSample(float value);

// Converts count floats, each as ConvertSample does.
void ConvertSamples(const float* floats, int16_t* samples, size_t count);

// Converts one block's BlockFloats floats, each as ConvertSample does.
void ConvertBlock(const float* floats, int16_t* samples);

}  // namespace qor
