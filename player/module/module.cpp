/*
 * Sets the tick length from tempo and output rate, and frees a module by following its own counts
 * and null pointers.
 */
#include "player/module/module.h"

#include <cstdlib>

namespace qor {

const Instrument dummyInstrument{};
Sample dummySample{};

void SetTempo(Module& module, uint32_t bpm) {
    // The product is 64-bit so that it cannot wrap; bpm must not be 0. At 44100 and 125 bpm:
    // 220500 / 250 = 882.
    module.samplesPerTick =
        static_cast<uint32_t>(uint64_t{module.outputRate} * 5 / (uint64_t{2} * bpm));
    module.bpm = bpm;
}

namespace {

void ReleaseInstruments(Module& module) {
    if (module.instruments == nullptr) return;
    for (int i = 0; i < module.instrumentCount; ++i) {
        Instrument& instrument = module.instruments[i];
        // Stops at sampleCount because later slots point at the static dummySample, which must
        // never be deleted.
        for (int j = 0; j < instrument.sampleCount; ++j) {
            Sample* sample = instrument.samples[j];
            if (sample == nullptr) continue;
            delete[] sample->data;
            delete sample;
        }
    }
    delete[] module.instruments;
    module.instruments = nullptr;
}

void ReleasePatterns(Module& module) {
    if (module.patterns == nullptr) return;
    // Slots not yet filled hold null cells, which free ignores.
    for (int i = 0; i < module.patternSlotCount; ++i) std::free(module.patterns[i].cells);
    delete[] module.patterns;
    module.patterns = nullptr;
}

}  // namespace

void ReleaseModule(Module* module) {
    if (module == nullptr) return;
    ReleaseInstruments(*module);
    ReleasePatterns(*module);
    delete module;
}

}  // namespace qor
