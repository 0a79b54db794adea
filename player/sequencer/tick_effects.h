// The per-tick half of the volume column and of the cell effects, for the ticks after a
// row's first.
#pragma once

#include <cstdint>

#include "player/sequencer/effect_context.h"

namespace qor {

// The per-tick action of the cell's volume-column byte.
void ApplyTickVolumeColumn(TickChannel& tick);

// The per-tick action of the cell's effect; effect numbers above 35 do nothing.
void ApplyTickEffect(TickChannel& tick);

// The per-tick action of an Exy effect, by x.
void ApplyTickExtendedEffect(TickChannel& tick);

}  // namespace qor
