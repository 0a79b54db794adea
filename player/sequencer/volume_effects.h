// The volume and panning effects: tremolo (7xy, E7y), the volume slides (Axy, EAy, EBy),
// set volume (Cxx), global volume (Gxx, Hxy), tremor (Txy), panning (8xx, E8y, Pxy). For
// each effect its handler of a row's first tick (RowChannel) and of the later ticks
// (TickChannel), as the effect table lists them.
#pragma once

#include <cstdint>

#include "player/sequencer/effect_context.h"

namespace qor {

void Tremolo(RowChannel& row);
void Tremolo(TickChannel& tick);

void SetPanning(RowChannel& row);

void VolumeSlide(RowChannel& row);
void VolumeSlide(TickChannel& tick);

void SetVolume(RowChannel& row);

void GlobalVolume(RowChannel& row);

void GlobalVolumeSlide(RowChannel& row);
void GlobalVolumeSlide(TickChannel& tick);

void PanningSlide(RowChannel& row);
void PanningSlide(TickChannel& tick);

void Tremor(RowChannel& row);
void Tremor(TickChannel& tick);

// Exy, with y.
void TremoloWaveform(RowChannel& row, uint8_t y);
void SetCoarsePanning(RowChannel& row, uint8_t y);
void FineVolumeUp(RowChannel& row, uint8_t y);
void FineVolumeDown(RowChannel& row, uint8_t y);

// Sets volumeDelta from the tremolo waveform, ending a tremor's mute; does not move the
// position.
void ApplyTremolo(Channel& channel);

// tremoloPosition += tremoloSpeed, wrapped into -32..31.
void AdvanceTremoloPosition(Channel& channel);

// One tremor tick after the row's first: counts the phase down, starts the other phase when
// it has run out, and silences the channel in the silent phase.
void ApplyTremor(Channel& channel);

// A channel muted by the tremor's silent phase stays silent on this tick.
void HoldTremorMute(Channel& channel);

// The volume slide of effects 5, 6 and A with the memory xy.
void ApplyVolumeSlide(Channel& channel);

}  // namespace qor
