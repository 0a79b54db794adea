// Instrument headers: sample count, sample map, envelopes, auto-vibrato and fade-out.
// Envelopes are bounded to what the envelope code can follow.
#include "player/module/instrument_loader.h"

#include <algorithm>
#include <cstring>

#include "player/module/sample_loader.h"

namespace qor {

namespace {

constexpr uint32_t InstrumentNameBytes = 22;
constexpr uint16_t EnvelopeValueLimit = 64;

void DecodeEnvelope(const uint8_t* bytes, EnvelopePoint* points) {
    for (int i = 0; i < EnvelopePointLimit; ++i) {
        points[i].x = Le16(bytes + 4 * i);
        points[i].y = std::min(Le16(bytes + 4 * i + 2), EnvelopeValueLimit);
    }
}

// At most 12 points; an envelope without points is off (one point is a constant level); a
// sustain or loop point that does not exist turns that feature off.
void NormaliseEnvelope(uint8_t& pointCount, uint8_t sustain, uint8_t loopStart, uint8_t loopEnd,
                       uint8_t& type) {
    pointCount = std::min<uint8_t>(pointCount, EnvelopePointLimit);
    if (pointCount == 0) type = 0;
    if (sustain >= pointCount) type &= static_cast<uint8_t>(~EnvelopeSustain);
    if (loopStart >= pointCount || loopEnd >= pointCount)
        type &= static_cast<uint8_t>(~EnvelopeLoop);
}

// Sample map, both envelopes and the 16 bytes from the volume point count to the fade-out.
bool ReadInstrumentBody(LoadContext& context, Instrument& instrument) {
    uint8_t bytes[96] = {};
    if (!context.Read(bytes, 4) || !context.Read(instrument.sampleMap, 96)) return false;
    if (!context.Read(bytes, 48)) return false;
    DecodeEnvelope(bytes, instrument.volumeEnvelope);
    if (!context.Read(bytes, 48)) return false;
    DecodeEnvelope(bytes, instrument.panningEnvelope);
    if (!context.Read(bytes, 16)) return false;
    instrument.volumePointCount = bytes[0];
    instrument.panningPointCount = bytes[1];
    instrument.volumeSustain = bytes[2];
    instrument.volumeLoopStart = bytes[3];
    instrument.volumeLoopEnd = bytes[4];
    instrument.panningSustain = bytes[5];
    instrument.panningLoopStart = bytes[6];
    instrument.panningLoopEnd = bytes[7];
    instrument.volumeType = bytes[8];
    instrument.panningType = bytes[9];
    instrument.vibratoType = bytes[10];
    instrument.vibratoSweep = bytes[11];
    instrument.vibratoDepth = bytes[12];
    instrument.vibratoRate = bytes[13];
    instrument.fadeout = static_cast<uint16_t>(Le16(bytes + 14) << 1);
    return true;
}

void NormaliseEnvelopes(Instrument& instrument) {
    NormaliseEnvelope(instrument.volumePointCount, instrument.volumeSustain,
                      instrument.volumeLoopStart, instrument.volumeLoopEnd, instrument.volumeType);
    NormaliseEnvelope(instrument.panningPointCount, instrument.panningSustain,
                      instrument.panningLoopStart, instrument.panningLoopEnd,
                      instrument.panningType);
}

// The 22-byte name at `at`, for a report; the type byte after it is skipped. Read without
// counting a short read as the source's end: the sample count read after it decides that.
void ReadName(LoadContext& context, int64_t at) {
    if (context.report != nullptr) {
        uint8_t name[InstrumentNameBytes] = {};
        context.reader.Read(name, InstrumentNameBytes);
        context.report->instrumentNames.back() = StoredText(name, InstrumentNameBytes);
    }
    context.Seek(at + InstrumentNameBytes + 1, SeekFromStart);
}

bool LoadInstrument(LoadContext& context, Instrument& instrument) {
    uint8_t bytes[4] = {};
    int64_t start = context.Seek(0, SeekFromCurrent);
    if (context.sourceEnded || !context.Read(bytes, 4)) return MakeUnreached(instrument);
    uint32_t headerSize = Le32(bytes);
    ReadName(context, start + 4);
    if (!context.Read(bytes, 2)) return MakeUnreached(instrument);
    uint16_t sampleCount = Le16(bytes);
    if (sampleCount > SamplesPerInstrument) return context.Fail(LoadFailure::TooManySamples);
    instrument.sampleCount = sampleCount;
    if (sampleCount == 0) {
        PointSlotsAtDummy(instrument, 0);
        context.Seek(start + headerSize, SeekFromStart);
        return true;
    }
    if (!ReadInstrumentBody(context, instrument)) return MakeUnreached(instrument);
    NormaliseEnvelopes(instrument);
    context.Seek(start + headerSize, SeekFromStart);
    return LoadSamples(context, instrument, sampleCount);
}

}  // namespace

void PointSlotsAtDummy(Instrument& instrument, int from) {
    for (int slot = from; slot < SamplesPerInstrument; ++slot)
        instrument.samples[slot] = &dummySample;
}

bool MakeUnreached(Instrument& instrument) {
    instrument = Instrument{};
    PointSlotsAtDummy(instrument, 0);
    return true;
}

bool LoadInstruments(LoadContext& context) {
    Module& module = context.module;
    module.instruments = context.Allocate<Instrument>(static_cast<size_t>(module.instrumentCount));
    if (module.instruments == nullptr) return false;
    for (int i = 0; i < module.instrumentCount; ++i) {
        if (context.report != nullptr) {
            context.report->instrumentNames.emplace_back();
            context.report->sampleNames.emplace_back();
        }
        if (!LoadInstrument(context, module.instruments[i])) return false;
        context.NotePart(LoadPart::Instrument, i);
    }
    return true;
}

}  // namespace qor
