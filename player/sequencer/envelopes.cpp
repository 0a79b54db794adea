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
        // A released sustain point that also ends the loop lets the envelope go on past it.
        const bool releasedSustain =
            (type & EnvelopeSustain) && point == sustain && channel.keyReleased;
        if ((type & EnvelopeLoop) && point == loopEnd && loopStart < count && !releasedSustain) {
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

namespace {

// One envelope's state fields, for putting it at a position.
struct EnvelopeState {
    int32_t& point;
    int32_t& tick;
    int32_t& value;
    int32_t& output;
    int32_t& step;
    uint8_t& done;
};

// Puts the envelope where it would be had it run from the start to the tick. A position on
// the first point's own tick stands on that point, so that the next step arrives there and
// meets its sustain or loop.
void SetEnvelopePosition(EnvelopeState state, const EnvelopePoint* points, uint8_t pointCount,
                         uint8_t position) {
    const int count = std::min<int>(pointCount, EnvelopePointLimit);
    if (count == 0) return;
    int j = 0;
    while (j < count - 1 && position > points[j + 1].x) ++j;
    state.point = j;
    if (j == count - 1) {
        state.output = PointLevel(points[j]);
        state.done = 1;
        return;
    }
    state.done = 0;
    state.tick = position;
    state.step = SegmentStep(points[j], points[j + 1]);
    state.point = (j == 0 && position == points[0].x) ? 0 : j + 1;
    const int64_t value =
        int64_t{PointLevel(points[j])} * ValueOne + (int64_t{position} - points[j].x) * state.step;
    state.value = HeldValue(value);
    state.output = state.value >> 16;
}

}  // namespace

// The panning envelope moves too when the volume envelope has a sustain (even one that is
// off); neither move sets an update bit.
void SetEnvelopePositions(Channel& channel, const Instrument& instrument, uint8_t position) {
    if ((instrument.volumeType & EnvelopeSustain) && (instrument.panningType & EnvelopeOn)) {
        SetEnvelopePosition({channel.panEnvPoint, channel.panEnvTick, channel.panEnvValue,
                             channel.panEnvOutput, channel.panEnvStep, channel.panEnvDone},
                            instrument.panningEnvelope, instrument.panningPointCount, position);
    }
    if (instrument.volumeType & EnvelopeOn) {
        SetEnvelopePosition({channel.volEnvPoint, channel.volEnvTick, channel.volEnvValue,
                             channel.volEnvOutput, channel.volEnvStep, channel.volEnvDone},
                            instrument.volumeEnvelope, instrument.volumePointCount, position);
    }
}

}  // namespace qor
