// The volume column of a cell, by the high nibble of its byte: set volume (0x10..0x50), the
// volume slides (0x6y, 0x7y) and fine slides (0x8y, 0x9y), vibrato speed and depth (0xAy,
// 0xBy), panning (0xCy) and its slides (0xDy, 0xEy), tone portamento (0xFy).
#pragma once

#include <cstdint>

#include "player/sequencer/effect_context.h"

namespace qor {

// Tick-0 action of a non-zero volume-column byte; cellHasNote tells whether the cell holds a
// note 1..96 (only such a note names a tone-portamento target).
void ApplyVolumeColumn(Channel& channel, uint8_t volumeByte, bool cellHasNote);

// The action of the cell's volume-column byte on a tick after the row's first.
void ApplyTickVolumeColumn(TickChannel& tick);

}  // namespace qor
