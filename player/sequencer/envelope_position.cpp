// Lxx: puts the volume envelope at a given tick, as if it had run there from the start.
#include <algorithm>
#include <cstdint>

#include "player/sequencer/tick0_effects.h"

namespace qor {

namespace {

constexpr int32_t LevelTop = 64;
constexpr int64_t EnvelopeValueLimit = int64_t{LevelTop} << 16;

// Point values above 64 are heard as 64, as the envelope steps hear them.
int32_t PointLevel(const EnvelopePoint& point) {
    return std::min<int32_t>(point.y, LevelTop);
}

// The change per tick from one point to the next, 16.16; 0 between points of equal x.
int32_t SegmentStep(const EnvelopePoint& from, const EnvelopePoint& to) {
    const int32_t width = int32_t{to.x} - int32_t{from.x};
    if (width == 0) return 0;
    return (PointLevel(to) - PointLevel(from)) * 65536 / width;
}

}  // namespace

void SetVolumeEnvelopePosition(Channel& channel, const Instrument& instrument, uint8_t position) {
    if ((instrument.volumeType & EnvelopeOn) == 0) return;
    const int count = std::min<int>(instrument.volumePointCount, EnvelopePointLimit);
    if (count == 0) return;
    const EnvelopePoint* points = instrument.volumeEnvelope;
    int j = 0;
    while (j < count - 1 && position > points[j + 1].x) ++j;
    channel.volEnvPoint = j;
    if (j == count - 1) {
        channel.volEnvOutput = PointLevel(points[j]);
        channel.volEnvDone = 1;
        return;
    }
    channel.volEnvDone = 0;
    channel.volEnvTick = position;
    channel.volEnvStep = SegmentStep(points[j], points[j + 1]);
    channel.volEnvPoint = j + 1;
    const int64_t value = int64_t{PointLevel(points[j])} * 65536 +
                          (int64_t{position} - points[j].x) * channel.volEnvStep;
    channel.volEnvValue = static_cast<int32_t>(std::clamp<int64_t>(value, 0, EnvelopeValueLimit));
    channel.volEnvOutput = channel.volEnvValue >> 16;
}

}  // namespace qor
