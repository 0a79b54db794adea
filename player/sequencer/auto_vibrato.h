// The instrument's auto-vibrato: a pitch offset from the instrument's wave, depth, rate and
// sweep, on every tick of every channel.
#pragma once

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"

namespace qor {

void ApplyAutoVibrato(Channel& channel, const Instrument& instrument);

}  // namespace qor
