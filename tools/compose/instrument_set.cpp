/*
 * Wraps computed waveforms as tracker instruments. A maker's wave of doubles becomes sample frames
 * with the spec's loop, level and tuning, that one sample becomes an instrument, and the maker may
 * then add envelopes and a fadeout. The whole set is gathered by calling the makers in the order
 * of their numbers.
 */
#include "tools/compose/instruments.h"
#include "tools/compose/waveforms.h"

namespace qor {

XmSample MakeSample(const SampleSpec& spec, const std::vector<double>& wave) {
    XmSample sample;
    sample.name = spec.name;
    sample.sixteenBit = spec.sixteenBit;
    sample.frames = ToFrames(wave, spec.sixteenBit);
    sample.loop = spec.loop;
    if (spec.loop != XmLoop::None) {
        sample.loopStart = spec.loopStart;
        // Lengths count values of the wave. The crash leaves loopLength at 0 with loopStart 2048
        // in a wave of 6144, so it loops over 4096. loopStart must not exceed the wave's size, or
        // the unsigned subtraction wraps round.
        sample.loopLength = spec.loopLength != 0
                                ? spec.loopLength
                                : static_cast<uint32_t>(wave.size()) - spec.loopStart;
    }
    sample.volume = spec.volume;
    sample.panning = spec.panning;
    sample.relativeNote = static_cast<int8_t>(spec.relativeNote);
    return sample;
}

XmInstrument SingleSampleInstrument(const char* name, XmSample sample) {
    XmInstrument instrument;
    instrument.name = name;
    instrument.samples.push_back(std::move(sample));
    instrument.sampleMap = UniformSampleMap(0);
    return instrument;
}

XmEnvelope Envelope(std::vector<XmEnvelopePoint> points, uint8_t flags, uint8_t sustain,
                    uint8_t loopStart, uint8_t loopEnd) {
    XmEnvelope envelope;
    envelope.points = std::move(points);
    envelope.type = flags;
    envelope.sustain = sustain;
    envelope.loopStart = loopStart;
    envelope.loopEnd = loopEnd;
    return envelope;
}

// Index 0 is instrument 1, so a maker inserted in the middle renumbers those after it.
std::vector<XmInstrument> MakeInstruments() {
    // In the order of the Instrument numbers.
    return {MakeKick(), MakeSnare(), MakeHiHat(), MakeBass(),    MakePluck(),
            MakeLead(), MakePad(),   MakeChoir(), MakeBell(),    MakeFlute(),
            MakeTom(),  MakeCrash(), MakeWind(),  MakeLeadEcho()};
}

}  // namespace qor
