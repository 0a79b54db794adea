// Turns channel state (periods, volumes, panning, envelope outputs) into voice state
// (sample, 32.32 step, weights).
#pragma once

#include <cstdint>

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"

namespace qor {

// Carries the channel's update bits into its voice; may move the channel to its partner
// slot in pool (the 64 voices) on a trigger.
void UpdateVoice(Channel& channel, const Sample& sample, const Module& module, Voice* pool);

}  // namespace qor
