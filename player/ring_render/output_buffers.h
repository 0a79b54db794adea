// The ring and the float mix area of one offline render on a Player record: allocated
// zero-filled before it, freed after it.
#pragma once

#include <cstddef>

#include "player/ring_render/player_state.h"

namespace qor {

constexpr size_t RingSamples = static_cast<size_t>(RingFrames) * 2;
constexpr size_t MixAreaBytes = RingSamples * sizeof(float);
// The mix area is carved from an allocation this much larger, so that it can start on a
// 16-byte boundary wherever the allocation lands.
constexpr size_t MixAlignmentSlack = 15;

// Allocates the ring into player.ring. False when the memory is not available.
bool AllocateRing(Player& player);

// Allocates the mix area into player.mixArea (16-byte aligned) and player.mixAllocation.
// False when the memory is not available.
bool AllocateMixArea(Player& player);

// Frees whichever of the two exists and clears the pointers.
void FreeOutputBuffers(Player& player);

}  // namespace qor
