#include "player/sequencer/envelopes.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qor {

namespace {

constexpr int32_t LevelTop = 64;
constexpr int32_t ValueOne = 65536;

// Point values above 64 are heard as 64, so that envelope values stay within 0..64 x 65536.
int32_t PointLevel(const EnvelopePoint& point) {
    return std::min<int32_t>(point.y, LevelTop);
}

int32_t HeldValue(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, int64_t{LevelTop} * ValueOne));
}

// Change per tick from one point to the next, 16.16, truncated; 0 when both share a tick.
int32_t SegmentStep(const EnvelopePoint& from, const EnvelopePoint& to) {
    const int32_t span = int32_t{to.x} - int32_t{from.x};
    if (span == 0) return 0;
    return (PointLevel(to) - PointLevel(from)) * ValueOne / span;
}

}  // namespace

// Indices at or past the point count (or past the 12 stored points) never reach the points:
// such a point is never arrived at, and a loop start outside them is not taken. An envelope of
// one point is a constant level, whatever its tick, sustain and loop say.
void StepEnvelope(Channel& channel, int32_t& point, int32_t& tick, uint8_t type, uint8_t pointCount,
                  const EnvelopePoint* points, uint8_t loopEnd, uint8_t loopStart, uint8_t sustain,
                  int32_t& output, int32_t& value, uint8_t& done, int32_t& step,
                  uint8_t updateBit) {
    channel.updateFlags |= updateBit;
    if (pointCount == 1) {
        output = PointLevel(points[0]);
        done = 1;
        return;
    }
    const int32_t count = std::min<int32_t>(pointCount, EnvelopePointLimit);
    if (point >= 0 && point < count && points[point].x == tick) {
        if ((type & EnvelopeLoop) && point == loopEnd && loopStart < count) {
            point = loopStart;
            tick = points[loopStart].x;
        }
        if (point == count - 1) {
            output = PointLevel(points[point]);
            done = 1;
            return;
        }
        if ((type & EnvelopeSustain) && point == sustain && !channel.keyReleased) {
            output = PointLevel(points[point]);
            return;
        }
        step = SegmentStep(points[point], points[point + 1]);
        value = PointLevel(points[point]) * ValueOne;
        ++point;
    } else {
        value = HeldValue(int64_t{value} + step);
    }
    output = value >> 16;
    if (tick < std::numeric_limits<int32_t>::max()) ++tick;
}

void StepEnvelopes(Channel& channel, const Instrument& instrument) {
    if ((instrument.volumeType & EnvelopeOn) && !channel.volEnvDone) {
        StepEnvelope(channel, channel.volEnvPoint, channel.volEnvTick, instrument.volumeType,
                     instrument.volumePointCount, instrument.volumeEnvelope,
                     instrument.volumeLoopEnd, instrument.volumeLoopStart, instrument.volumeSustain,
                     channel.volEnvOutput, channel.volEnvValue, channel.volEnvDone,
                     channel.volEnvStep, UpdateVolume);
    }
    if ((instrument.panningType & EnvelopeOn) && !channel.panEnvDone) {
        StepEnvelope(channel, channel.panEnvPoint, channel.panEnvTick, instrument.panningType,
                     instrument.panningPointCount, instrument.panningEnvelope,
                     instrument.panningLoopEnd, instrument.panningLoopStart,
                     instrument.panningSustain, channel.panEnvOutput, channel.panEnvValue,
                     channel.panEnvDone, channel.panEnvStep, UpdatePanning);
    }
}

void KeyOff(Channel& channel, const Instrument& instrument) {
    channel.keyReleased = 1;
    if (instrument.volumeType & EnvelopeOn) return;
    channel.volume = 0;
    channel.updateFlags |= UpdateVolume;
}

void ApplyFadeout(Channel& channel, const Instrument& instrument) {
    if (!channel.keyReleased) return;
    channel.fadeoutVolume = static_cast<int32_t>(
        std::max<int64_t>(int64_t{channel.fadeoutVolume} - instrument.fadeout, 0));
    channel.updateFlags |= UpdateVolume;
}

// Puts the envelope where it would be had it run from the start to the tick.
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
    const int64_t value = int64_t{PointLevel(points[j])} * ValueOne +
                          (int64_t{position} - points[j].x) * channel.volEnvStep;
    channel.volEnvValue = HeldValue(value);
    channel.volEnvOutput = channel.volEnvValue >> 16;
}

}  // namespace qor
