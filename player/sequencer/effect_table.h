// The effect table: for every effect code what it does on a row's first tick and on the
// later ticks, and the same for the extended effects Exy by x.
#pragma once

#include "player/sequencer/effect_context.h"

namespace qor {

// The first-tick action of the cell's effect; effect codes above 35 do nothing.
void ApplyRowEffect(RowChannel& row);

// The action of the cell's effect on a tick after the row's first; effect codes above 35
// do nothing.
void ApplyTickEffect(TickChannel& tick);

}  // namespace qor
