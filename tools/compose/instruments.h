// The theme song's instruments, all synthesised here. Numbers are the 1-based instrument
// numbers the patterns use.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/xmwriter/xm_writer.h"

namespace qor {

enum Instrument : uint8_t {
    InstrumentKick = 1,
    InstrumentSnare,
    InstrumentHiHat,
    InstrumentBass,
    InstrumentPluck,
    InstrumentLead,
    InstrumentPad,
    InstrumentChoir,
    InstrumentBell,
    InstrumentFlute,
    InstrumentTom,
    InstrumentCrash,
    InstrumentWind,
    InstrumentLeadEcho,
};

std::vector<XmInstrument> MakeInstruments();

// The instrument makers, by family.
XmInstrument MakeKick();
XmInstrument MakeSnare();
XmInstrument MakeHiHat();
XmInstrument MakeTom();
XmInstrument MakeCrash();
XmInstrument MakeWind();
XmInstrument MakeBass();
XmInstrument MakePluck();
XmInstrument MakeLead();
XmInstrument MakeLeadEcho();
XmInstrument MakePad();
XmInstrument MakeChoir();
XmInstrument MakeBell();
XmInstrument MakeFlute();

// Shared building blocks of the makers.
struct SampleSpec {
    const char* name = "";
    bool sixteenBit = false;
    int relativeNote = 0;
    XmLoop loop = XmLoop::None;
    uint32_t loopStart = 0;
    uint32_t loopLength = 0;  // 0 with a loop: from loopStart to the end
    uint8_t volume = 64;
    uint8_t panning = 128;
};
XmSample MakeSample(const SampleSpec& spec, const std::vector<double>& wave);
XmInstrument SingleSampleInstrument(const char* name, XmSample sample);

enum EnvelopeFlags : uint8_t { EnvelopeOn = 1, EnvelopeSustain = 2, EnvelopeLoop = 4 };
XmEnvelope Envelope(std::vector<XmEnvelopePoint> points, uint8_t flags = EnvelopeOn,
                    uint8_t sustain = 0, uint8_t loopStart = 0, uint8_t loopEnd = 0);

}  // namespace qor
