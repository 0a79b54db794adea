// One-step effect operations shared by the row's first tick and the later ticks.
#pragma once

#include <cstdint>

#include "player/sequencer/channel_state.h"

namespace qor {

// Tick-0 action of a non-zero volume-column byte; cellHasNote tells whether the cell holds a
// note 1..96 (only such a note names a tone-portamento target).
void ApplyVolumeColumn(Channel& channel, uint8_t volumeByte, bool cellHasNote);

// One step towards the target; without a target (no note has named one yet) the period stays.
void ApplyTonePortamento(Channel& channel);

// Sets periodDelta from the vibrato waveform; does not move the position.
void ApplyVibrato(Channel& channel);

// vibratoPosition += vibratoSpeed, wrapped into -32..31.
void AdvanceVibratoPosition(Channel& channel);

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

// One tick of the multi retrig Rxy: counts the tick and retriggers, with the volume action,
// when the count reaches the interval.
void ApplyMultiRetrigStep(Channel& channel);

// The volume slide of effects 5, 6 and A with the memory xy.
void ApplyVolumeSlide(Channel& channel);

// Magnitude 0..256 of the vibrato/tremolo waveform (0 sine, 1 ramp, 2 square) at -32..31.
int32_t WaveformMagnitude(int waveform, int32_t position);

}  // namespace qor
