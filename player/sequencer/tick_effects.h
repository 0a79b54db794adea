// The per-tick half of the volume column and of the cell effects, for the ticks after a
// row's first.
#pragma once

#include <cstdint>

#include "player/sequencer/effect_context.h"

namespace qor {

// Kxx with xx > 0 releases the key on tick xx (before that tick's envelope step).
void ApplyTickKeyOff(TickChannel& tick);

// The per-tick action of the cell's volume-column byte.
void ApplyTickVolumeColumn(TickChannel& tick);

// The per-tick action of the cell's effect; effect numbers above 35 do nothing.
void ApplyTickEffect(TickChannel& tick);

// The per-tick action of an Exy effect, by x.
void ApplyTickExtendedEffect(TickChannel& tick);

}  // namespace qor
