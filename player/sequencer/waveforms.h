// The waveforms of vibrato and tremolo: a position running through -32..31 and the wave's
// magnitude there.
#pragma once

#include <cstdint>

namespace qor {

// Magnitude 0..256 of the vibrato/tremolo waveform (0 sine, 1 ramp, 2 square) at -32..31.
int32_t WaveformMagnitude(int waveform, int32_t position);

// The position moved on by speed, wrapped into -32..31: one waveform period is 64 positions.
int8_t AdvanceWavePosition(int8_t position, uint8_t speed);

}  // namespace qor
