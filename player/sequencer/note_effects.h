// The note effects: the sample offset (9xx), key-off (Kxx), envelope position (Lxx), the
// retriggers (Rxy, E9y), note cut (ECy) and note delay (EDy). For each effect its handler of
// a row's first tick (RowChannel) and of the later ticks (TickChannel), as the effect table
// lists them.
#pragma once

#include <cstdint>

#include "player/sequencer/effect_context.h"

namespace qor {

void SampleOffset(RowChannel& row);

// Kxx with xx > 0 releases the key on tick xx (before that tick's envelope step); K00 is
// read as a key-off note on the row's first tick.
void ApplyTickKeyOff(TickChannel& tick);

void EnvelopePosition(RowChannel& row);

void MultiRetrig(RowChannel& row);
void MultiRetrig(TickChannel& tick);

// Exy, with y.
void Retrigger(RowChannel& row, uint8_t y);
void Retrigger(TickChannel& tick, uint8_t y);
void NoteCut(RowChannel& row, uint8_t y);
void NoteCut(TickChannel& tick, uint8_t y);
void NoteDelay(TickChannel& tick, uint8_t y);

// One tick of the multi retrig Rxy: counts the tick and retriggers, with the volume action,
// when the count reaches the interval.
void ApplyMultiRetrigStep(Channel& channel);

}  // namespace qor
