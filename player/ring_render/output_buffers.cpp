/*
 * Gives a Player zero-filled buffers and takes them back; deleting null does nothing, so clean-up
 * also works after a failed allocation.
 */
#include "player/ring_render/output_buffers.h"

#include <cstdint>
#include <new>

namespace qor {

bool AllocateRing(Player& player) {
    player.ring = new (std::nothrow) int16_t[RingSamples]();
    return player.ring != nullptr;
}

bool AllocateMixArea(Player& player) {
    auto* allocation = new (std::nothrow) unsigned char[MixAreaBytes + MixAlignmentSlack]();
    if (allocation == nullptr) return false;
    const uintptr_t start = reinterpret_cast<uintptr_t>(allocation);
    // Rounds up to a multiple of 16: start 0x1008 gives 0x1017, masked to 0x1010, so mixArea
    // begins 8 bytes in.
    const uintptr_t aligned = (start + MixAlignmentSlack) & ~uintptr_t{MixAlignmentSlack};
    player.mixAllocation = allocation;
    player.mixArea = reinterpret_cast<float*>(allocation + (aligned - start));
    return true;
}

void FreeOutputBuffers(Player& player) {
    delete[] player.ring;
    player.ring = nullptr;
    // mixArea may point inside the block, so the delete must go through mixAllocation.
    delete[] static_cast<unsigned char*>(player.mixAllocation);
    player.mixAllocation = nullptr;
    player.mixArea = nullptr;
}

}  // namespace qor
