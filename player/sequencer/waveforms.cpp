#include "player/sequencer/waveforms.h"

#include <cmath>

#include "player/sequencer/nearest_integer.h"

namespace qor {

namespace {

// A quarter of the angle step of one waveform position, in double precision.
constexpr double PositionToRadians = 0.049087375;

int32_t SineMagnitude(int32_t position) {
    return static_cast<int32_t>(
        NearestInteger(std::fabs(std::sin(2 * position * PositionToRadians)) * 256.0));
}

int32_t RampMagnitude(int32_t position) {
    return position >= 0 ? 8 * position : -8 * position - 1;
}

constexpr int32_t SquareMagnitude = 255;

}  // namespace

// Waveforms other than 0 (sine) and 1 (ramp) are the square.
int32_t WaveformMagnitude(int waveform, int32_t position) {
    switch (waveform) {
        case 0:
            return SineMagnitude(position);
        case 1:
            return RampMagnitude(position);
        default:
            return SquareMagnitude;
    }
}

int8_t AdvanceWavePosition(int8_t position, uint8_t speed) {
    int32_t next = position + speed;
    if (next > 31) next -= 64;
    return static_cast<int8_t>(next);
}

}  // namespace qor
