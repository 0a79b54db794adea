// Turns channel state (periods, volumes, panning, envelope outputs) into voice state
// (sample, 32.32 step, weights), and the pitch primitives behind it.
#pragma once

#include <cstdint>

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"

namespace qor {

// 13.375 x 2^(x/12), rounded to single precision.
float ScaledExp2(float x);

// Amiga-mode period of a 0-based note with a finetune of -128..127.
int32_t NotePeriod(int32_t note, int32_t finetune);

// The period of a 0-based note with a finetune in the module's frequency mode: linear
// 7680 - 64 x note - finetune / 2 (truncating), or the Amiga period.
int32_t ModeNotePeriod(const Module& module, uint8_t note, int32_t finetune);

// Carries the channel's update bits into its voice; may move the channel to its partner
// slot in pool (the 64 voices) on a trigger.
void UpdateVoice(Channel& channel, const Sample& sample, const Module& module, Voice* pool);

}  // namespace qor
