// The pitch effects: arpeggio, the portamentos (1xx, 2xx, 3xx, E1y, E2y, X1y, X2y), vibrato
// (4xy, E4y) and the two that add a volume slide (5xy, 6xy). For each effect its handler of
// a row's first tick (RowChannel) and of the later ticks (TickChannel), as the effect table
// lists them.
#pragma once

#include <cstdint>

#include "player/sequencer/effect_context.h"

namespace qor {

void Arpeggio(TickChannel& tick);

void PortamentoUp(RowChannel& row);
void PortamentoUp(TickChannel& tick);

void PortamentoDown(RowChannel& row);
void PortamentoDown(TickChannel& tick);

void TonePortamento(RowChannel& row);
void TonePortamento(TickChannel& tick);

void Vibrato(RowChannel& row);
void Vibrato(TickChannel& tick);

void TonePortamentoVolumeSlide(RowChannel& row);
void TonePortamentoVolumeSlide(TickChannel& tick);

void VibratoVolumeSlide(RowChannel& row);
void VibratoVolumeSlide(TickChannel& tick);

void ExtraFinePortamento(RowChannel& row);

// Exy, with y.
void FinePortamentoUp(RowChannel& row, uint8_t y);
void FinePortamentoDown(RowChannel& row, uint8_t y);
void VibratoWaveform(RowChannel& row, uint8_t y);

// One step towards the target; without a target (no note has named one yet) the period stays.
void ApplyTonePortamento(Channel& channel);

// Sets periodDelta from the vibrato waveform; does not move the position.
void ApplyVibrato(Channel& channel);

// vibratoPosition += vibratoSpeed, wrapped into -32..31.
void AdvanceVibratoPosition(Channel& channel);

}  // namespace qor
