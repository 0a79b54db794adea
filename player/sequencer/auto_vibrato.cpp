#include "player/sequencer/auto_vibrato.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "player/sequencer/nearest_integer.h"

namespace qor {

namespace {

// 2 pi / 256 in single precision: one waveform period is 256 phase steps.
constexpr float PhaseToRadians = 0.024543688f;
constexpr int32_t PhaseCount = 256;

int32_t SineWave(int32_t phase) {
    return static_cast<int32_t>(
        NearestInteger(std::sin(phase * static_cast<double>(PhaseToRadians)) * 64.0));
}

int32_t SquareWave(int32_t phase) {
    return phase < 128 ? 64 : -64;
}

int32_t FallingRamp(int32_t phase) {
    return (128 - (phase + 128) % PhaseCount) >> 1;
}

int32_t RisingRamp(int32_t phase) {
    return (128 - (384 - phase) % PhaseCount) >> 1;
}

// Waveform value -64..64 by the instrument's vibrato type; types above 3 play the sine.
int32_t AutoVibratoWave(uint8_t type, int32_t phase) {
    switch (type) {
        case 1:
            return SquareWave(phase);
        case 2:
            return FallingRamp(phase);
        case 3:
            return RisingRamp(phase);
        default:
            return SineWave(phase);
    }
}

}  // namespace

// The depth grows from 0 to full over the instrument's sweep ticks, using the counter as it
// stood before this tick; the frequency is recomputed on every tick whatever the waveform.
void ApplyAutoVibrato(Channel& channel, const Instrument& instrument) {
    // At depth 0 every wave value gives 0: the sine need not be computed.
    int32_t depth = instrument.vibratoDepth == 0
                        ? 0
                        : AutoVibratoWave(instrument.vibratoType, channel.autoVibratoPhase) *
                              instrument.vibratoDepth;
    if (instrument.vibratoSweep != 0) {
        depth = depth * channel.autoVibratoSweep / instrument.vibratoSweep;
    }
    channel.periodDelta += depth >> 6;
    channel.autoVibratoSweep =
        std::min(channel.autoVibratoSweep + 1, int32_t{instrument.vibratoSweep});
    channel.autoVibratoPhase += instrument.vibratoRate;
    if (channel.autoVibratoPhase >= PhaseCount) channel.autoVibratoPhase -= PhaseCount;
    channel.updateFlags |= UpdateFrequency;
}

}  // namespace qor
