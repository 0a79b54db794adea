// Instrument header with sample map, envelopes, auto-vibrato and fade-out, followed by
// the sample headers and the sample data.
#include <algorithm>

#include "tools/xmwriter/xm_writer_parts.h"

namespace qor {

namespace {

constexpr size_t StoredEnvelopePoints = 12;

// Writes 12 * 4 = 48 bytes however many points there are, with zeros for the missing ones, so the
// fields after the tables keep their offsets.
void AppendEnvelopePoints(ByteOutput& out, const XmEnvelope& envelope) {
    for (size_t i = 0; i < StoredEnvelopePoints; ++i) {
        XmEnvelopePoint point = i < envelope.points.size() ? envelope.points[i] : XmEnvelopePoint{};
        out.U16(point.x);
        out.U16(point.y);
    }
}

uint8_t StoredPointCount(const XmEnvelope& envelope) {
    if (envelope.pointCountOverride) return *envelope.pointCountOverride;
    return static_cast<uint8_t>(std::min(envelope.points.size(), StoredEnvelopePoints));
}

// Appends 4 + 96 + 2 * 48 + 14 + 2 = 212 bytes. With the 29 bytes before them that makes 241, and
// FitFrom in AppendInstrument pads the default header to 263.
void AppendSampleHeaderFields(ByteOutput& out, const XmInstrument& instrument) {
    out.U32(XmSampleHeaderSize);
    for (uint8_t slot : instrument.sampleMap) out.U8(slot);
    AppendEnvelopePoints(out, instrument.volumeEnvelope);
    AppendEnvelopePoints(out, instrument.panningEnvelope);
    const XmEnvelope& volume = instrument.volumeEnvelope;
    const XmEnvelope& panning = instrument.panningEnvelope;
    out.U8(StoredPointCount(volume));
    out.U8(StoredPointCount(panning));
    out.U8(volume.sustain);
    out.U8(volume.loopStart);
    out.U8(volume.loopEnd);
    out.U8(panning.sustain);
    out.U8(panning.loopStart);
    out.U8(panning.loopEnd);
    out.U8(volume.type);
    out.U8(panning.type);
    out.U8(instrument.vibratoType);
    out.U8(instrument.vibratoSweep);
    out.U8(instrument.vibratoDepth);
    out.U8(instrument.vibratoRate);
    out.U16(instrument.fadeout);
}

}  // namespace

void AppendInstrument(ByteOutput& out, const XmInstrument& instrument) {
    uint16_t sampleCount =
        instrument.sampleCountOverride.value_or(static_cast<uint16_t>(instrument.samples.size()));
    // The default follows the stored count, not the vector: two samples with a count override of 0
    // get a 29-byte header, and their headers and data still follow it.
    uint32_t headerSize = instrument.headerSizeOverride.value_or(
        sampleCount != 0 ? XmInstrumentHeaderSize : XmEmptyInstrumentHeaderSize);
    size_t start = out.Size();
    out.U32(headerSize);
    out.Text(instrument.name, 22);
    out.U8(0);  // instrument type
    out.U16(sampleCount);
    if (sampleCount != 0) AppendSampleHeaderFields(out, instrument);
    // The size counts from the size field itself. An override of 20 keeps that field and the first
    // 16 bytes of the name.
    out.FitFrom(start, headerSize);
    // The headers of all samples come first and the data after them in the same order, since a
    // reader matches data to headers by position.
    for (const XmSample& sample : instrument.samples) AppendSampleHeader(out, sample);
    for (const XmSample& sample : instrument.samples) AppendSampleData(out, sample);
}

}  // namespace qor
