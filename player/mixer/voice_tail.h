// The tail of a sample that ends without a loop: its last frame fades from the gains in
// force at the end to 0 over 128 frames, so that the end never clicks.
#pragma once

#include <cstdint>

#include "player/mixer/voice.h"

namespace qor {

constexpr int32_t TailLength = 128;

// The voice's sample has just ended (before it is let go): a sample with frames leaves a
// tail of its last frame at the gains in force, replacing any tail under way on the slot.
// Returns whether it left one; a sample without frames leaves the slot's tail as it was.
bool StartTail(Voice& voice, const Sample& sample);

// Adds the tail under way over the first min(frames, tailFramesLeft) frames of destination
// and counts them off. Tail frame k (0..127 over the whole tail) adds
// value x gain x (127 - k) / 128 to each side.
void MixTail(Voice& voice, float* destination, uint32_t frames);

}  // namespace qor
