// One-step effect operations shared by the row's first tick and the later ticks.
#pragma once

#include <cstdint>

#include "player/sequencer/channel_state.h"

namespace qor {

// Tick-0 action of a non-zero volume-column byte.
void ApplyVolumeColumn(Channel& channel, uint8_t volumeByte);

void ApplyTonePortamento(Channel& channel);

// Sets periodDelta from the vibrato waveform; does not move the position.
void ApplyVibrato(Channel& channel);

// vibratoPosition += vibratoSpeed, wrapped into -32..31.
void AdvanceVibratoPosition(Channel& channel);

// Sets volumeDelta from the tremolo waveform and moves the position.
void ApplyTremolo(Channel& channel);

void ApplyTremor(Channel& channel);

// The volume slide of effects 5, 6 and A with the memory xy.
void ApplyVolumeSlide(Channel& channel);

// Magnitude 0..256 of the vibrato/tremolo waveform (0 sine, 1 ramp, 2 square) at -32..31.
int32_t WaveformMagnitude(int waveform, int32_t position);

}  // namespace qor
