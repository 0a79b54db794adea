/*
 * Walks a loaded module from its header through its patterns to its instruments and stops at the
 * first broken rule, which travels up as text; an empty string means no fault. The header goes
 * first because the later loops take their bounds and table pointers from it. Each helper
 * describes only its own detail, and its caller puts the number of the pattern, instrument or
 * sample in front.
 */
#include "fuzz/module_checks.h"

#include <cstdio>
#include <cstdlib>

namespace qor::fuzz {

namespace {

std::string SampleFault(const Sample& sample) {
    if (sample.loopMode != LoopNone && sample.loopMode != LoopForward &&
        sample.loopMode != LoopPingPong)
        return "loop mode " + std::to_string(sample.loopMode);
    // Added in 64 bits so the sum can't wrap: start 0xFFFFFFFF with length 2 gives 0x100000001,
    // where 32 bits would give 1 and pass. The rule holds for unlooped samples too.
    if (uint64_t{sample.loopStart} + sample.loopLength > sample.length) return "loop past the end";
    if (sample.loopMode != LoopNone && sample.loopLength == 0) return "empty loop";
    // Both directions count: frames need a buffer, and a sample of length 0 must have a null
    // pointer.
    if ((sample.length == 0) != (sample.data == nullptr)) return "data does not match length";
    if (sample.data != nullptr && sample.bits != 16) return "data not 16-bit";
    return {};
}

std::string EnvelopeFault(uint8_t count, uint8_t sustain, uint8_t loopStart, uint8_t loopEnd,
                          uint8_t type, const EnvelopePoint* points) {
    if (count > EnvelopePointLimit) return "more than 12 points";
    if (count == 0 && type != 0) return "on without points";
    // Sustain and loop indexes matter only while their flag is set. With 4 points, index 3 is the
    // last one accepted.
    if ((type & EnvelopeSustain) != 0 && sustain >= count) return "sustain past the points";
    if ((type & EnvelopeLoop) != 0 && (loopStart >= count || loopEnd >= count))
        return "loop past the points";
    // Covers all the slots, not just the first `count`, so unused points must stay within 64 as
    // well.
    for (int i = 0; i < EnvelopePointLimit; ++i)
        if (points[i].y > 64) return "value above 64";
    return {};
}

std::string InstrumentFault(const Instrument& instrument) {
    if (instrument.sampleCount < 0 || instrument.sampleCount > SamplesPerInstrument)
        return "sample count " + std::to_string(instrument.sampleCount);
    for (int j = 0; j < SamplesPerInstrument; ++j) {
        const Sample* sample = instrument.samples[j];
        // Slots past the sample count still need a non-null pointer, though what they point to is
        // not examined.
        if (sample == nullptr) return "slot " + std::to_string(j) + " empty";
        if (j >= instrument.sampleCount) continue;
        std::string fault = SampleFault(*sample);
        if (!fault.empty()) return "sample " + std::to_string(j) + ": " + fault;
    }
    std::string fault = EnvelopeFault(instrument.volumePointCount, instrument.volumeSustain,
                                      instrument.volumeLoopStart, instrument.volumeLoopEnd,
                                      instrument.volumeType, instrument.volumeEnvelope);
    if (!fault.empty()) return "volume envelope: " + fault;
    fault = EnvelopeFault(instrument.panningPointCount, instrument.panningSustain,
                          instrument.panningLoopStart, instrument.panningLoopEnd,
                          instrument.panningType, instrument.panningEnvelope);
    if (!fault.empty()) return "panning envelope: " + fault;
    return {};
}

std::string PatternFault(const Pattern& pattern, int channelCount) {
    if (pattern.rowCount < 1) return "no rows";
    if (pattern.cells == nullptr) return "no cells";
    // Widened before multiplying. HeaderFault has already bounded the channel count; with 0
    // channels no cell is visited, yet the cell pointer must still be set.
    const size_t cells = static_cast<size_t>(pattern.rowCount) * channelCount;
    for (size_t c = 0; c < cells; ++c) {
        const Cell& cell = pattern.cells[c];
        // 97 is the key-off note of the XM format, and no cell of a loaded module may still hold
        // it.
        if (cell.note == 97) return "note " + std::to_string(cell.note);
        if (cell.instrument > 128) return "instrument " + std::to_string(cell.instrument);
    }
    return {};
}

std::string HeaderFault(const Module& module) {
    if (module.songLength < 1 || module.songLength > OrderTableSize) return "song length";
    if (module.restartPosition < 0 || module.restartPosition >= module.songLength)
        return "restart position";
    if (module.channelCount < 0 || module.channelCount > 32) return "channel count";
    if (module.defaultBpm <= 0) return "default BPM";
    if (module.instrumentCount < 0 || module.instrumentCount > 128) return "instrument count";
    if (module.patterns == nullptr || module.instruments == nullptr) return "no tables";
    if (module.patternSlotCount < module.usedPatternCount) return "too few pattern slots";
    // The length check above keeps this loop inside the order table. Entries from songLength on
    // are not looked at.
    for (int i = 0; i < module.songLength; ++i)
        if (module.orderTable[i] >= module.usedPatternCount) return "order past the patterns";
    return {};
}

}  // namespace

std::string FindModuleFault(const Module& module) {
    std::string fault = HeaderFault(module);
    if (!fault.empty()) return fault;
    // Runs over the slots rather than the used patterns, so spare slots need rows and cells too.
    for (int p = 0; p < module.patternSlotCount; ++p) {
        fault = PatternFault(module.patterns[p], module.channelCount);
        if (!fault.empty()) return "pattern " + std::to_string(p) + ": " + fault;
    }
    for (int i = 0; i < module.instrumentCount; ++i) {
        fault = InstrumentFault(module.instruments[i]);
        if (!fault.empty()) return "instrument " + std::to_string(i) + ": " + fault;
    }
    return {};
}

void AbortOnModuleFault(const Module& module) {
    const std::string fault = FindModuleFault(module);
    if (fault.empty()) return;
    std::fprintf(stderr, "loaded module breaks a promise: %s\n", fault.c_str());
    std::abort();
}

}  // namespace qor::fuzz
