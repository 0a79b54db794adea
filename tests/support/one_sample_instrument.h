// An instrument that plays its one sample on every note.
#pragma once

#include <utility>

#include "tools/xmwriter/xm_writer.h"

namespace qor {

inline XmInstrument OneSampleInstrument(XmSample sample) {
    XmInstrument instrument;
    instrument.samples.push_back(std::move(sample));
    instrument.sampleMap = UniformSampleMap(0);
    return instrument;
}

}  // namespace qor
