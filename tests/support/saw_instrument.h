// A looped 16-bit saw of 100 frames as the only sample of an instrument: a tone that
// sounds from its first frame and never ends.
#pragma once

#include <cstdint>

#include "tests/support/one_sample_instrument.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {

inline XmInstrument LoopedSawInstrument() {
    XmSample saw;
    saw.sixteenBit = true;
    for (int i = 0; i < 100; ++i) saw.frames.push_back(static_cast<int16_t>(i * 600 - 30000));
    saw.loop = XmLoop::Forward;
    saw.loopLength = 100;
    return OneSampleInstrument(saw);
}

}  // namespace qor
