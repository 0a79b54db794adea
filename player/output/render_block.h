// Renders ring block writeBlock: ticks and mixing into the float area, then 16-bit PCM.
#pragma once

#include <cstddef>

#include "player/output/player_state.h"

namespace qor {

void RenderBlock(Player& player);

// Rounds half to even and saturates to -32768..32767.
int16_t ConvertSample(float value);

// Converts count floats, each as ConvertSample does.
void ConvertSamples(const float* floats, int16_t* samples, size_t count);

// Converts one block's BlockFloats floats, each as ConvertSample does.
void ConvertBlock(const float* floats, int16_t* samples);

}  // namespace qor
