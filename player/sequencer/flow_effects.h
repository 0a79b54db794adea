// The flow effects, which all act on a row's first tick: position jump (Bxx), pattern break
// (Dxx), speed or tempo (Fxx), pattern loop (E6y) and pattern delay (EEy).
#pragma once

#include <cstdint>

#include "player/sequencer/effect_context.h"

namespace qor {

void PositionJump(RowChannel& row);
void PatternBreak(RowChannel& row);
void SpeedOrTempo(RowChannel& row);

// Exy, with y.
void PatternLoop(RowChannel& row, uint8_t y);
void PatternDelay(RowChannel& row, uint8_t y);

}  // namespace qor
