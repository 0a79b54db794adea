// The first-tick half of the cell effects.
#pragma once

#include <cstdint>

#include "player/sequencer/effect_context.h"

namespace qor {

// The tick-0 action of the cell's effect; effect numbers above 35 do nothing.
void ApplyRowEffect(RowChannel& row);

// The tick-0 action of an Exy effect, by x.
void ApplyRowExtendedEffect(RowChannel& row);

// Lxx: moves the volume envelope to tick `position` (when the instrument's envelope is on).
void SetVolumeEnvelopePosition(Channel& channel, const Instrument& instrument, uint8_t position);

}  // namespace qor
