// Renders ring block writeBlock: ticks and mixing into the float area, then 16-bit PCM.
#pragma once

#include <cstddef>

#include "player/output/player_state.h"

namespace qor {

void RenderBlock(Player& player);

// Renders the next 884 frames of renderModule as RenderBlock does, into floats (BlockFloats,
// used as mixing space) and samples (BlockFloats), wherever they are.
void RenderSongBlock(Player& player, float* floats, int16_t* samples);

// Rounds half to even and saturates to -32768..32767.
int16_t ConvertSample(float value);

// Converts count floats, each as ConvertSample does.
void ConvertSamples(const float* floats, int16_t* samples, size_t count);

// Converts one block's BlockFloats floats, each as ConvertSample does.
void ConvertBlock(const float* floats, int16_t* samples);

}  // namespace qor
