/*
 * Turns a channel's instrument number and note into two non-null pointers, with dummies for
 * whatever is missing, so callers dereference both without a check.
 */
#include "player/sequencer/instrument_lookup.h"

namespace qor {

InstrumentSelection SelectInstrument(const Module& module, const Channel& channel) {
    if (module.instruments == nullptr || channel.instrumentIndex >= module.instrumentCount) {
        return {&dummyInstrument, &dummySample};
    }
    const Instrument& instrument = module.instruments[channel.instrumentIndex];
    // Must precede the map read, which the note indexes.
    if (channel.note >= NoteCount) return {&instrument, &dummySample};
    const uint8_t slot = instrument.sampleMap[channel.note];
    if (slot >= SamplesPerInstrument || instrument.samples[slot] == nullptr) {
        return {&instrument, &dummySample};
    }
    return {&instrument, instrument.samples[slot]};
}

}  // namespace qor
