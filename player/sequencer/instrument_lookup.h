// The instrument and sample a channel plays, looked up afresh on every tick from the
// channel's instrument number and note.
#pragma once

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"

namespace qor {

struct InstrumentSelection {
    const Instrument* instrument;
    const Sample* sample;
};

// dummyInstrument and dummySample for an instrument the module lacks; dummySample for a
// note outside the 96-entry sample map, a map entry of 16 or more, or an empty slot.
InstrumentSelection SelectInstrument(const Module& module, const Channel& channel);

}  // namespace qor
