/*
 * Walks two modules in step and returns a text naming the first mismatch, or an empty one when
 * they agree. The header is compared first because its counts then bound the loops over both
 * modules' patterns and instruments. Pointers are compared only for being null in both or in
 * neither; what they point to is compared by content, since two separate loads hold their data at
 * different addresses. Each level puts its index before the text from the level below, as in
 * "instrument 2: sample 0: sample frames".
 */
#include "fuzz/module_compare.h"

#include <cstring>

namespace qor::fuzz {

namespace {

std::string ComparePattern(const Pattern& a, const Pattern& b, int channels) {
    if (a.rowCount != b.rowCount) return "row count";
    if ((a.cells == nullptr) != (b.cells == nullptr)) return "cells present";
    // Both cell pointers are null or both set by now, so testing one is enough, and the equal row
    // counts let a's size serve for b.
    if (a.cells == nullptr || a.rowCount <= 0 || channels <= 0) return {};
    const size_t cells = static_cast<size_t>(a.rowCount) * static_cast<size_t>(channels);
    return std::memcmp(a.cells, b.cells, cells * sizeof(Cell)) == 0 ? "" : "cells";
}

std::string CompareSample(const Sample& a, const Sample& b) {
    if (a.length != b.length || a.loopStart != b.loopStart || a.loopLength != b.loopLength ||
        a.volume != b.volume || a.finetune != b.finetune || a.panning != b.panning ||
        a.bits != b.bits || a.loopMode != b.loopMode || a.relativeNote != b.relativeNote)
        return "sample header";
    if ((a.data == nullptr) != (b.data == nullptr)) return "sample data present";
    if (a.data == nullptr) return {};
    // The guard frames after the sample's end are compared too, so both buffers must hold length +
    // SampleGuardFrames frames. The length is widened before the addition.
    const size_t frames = size_t{a.length} + SampleGuardFrames;
    return std::memcmp(a.data, b.data, frames * sizeof(int16_t)) == 0 ? "" : "sample frames";
}

std::string CompareInstrument(const Instrument& a, const Instrument& b) {
    if (a.sampleCount != b.sampleCount) return "sample count";
    // Every field after the sample pointers is a plain value.
    const auto* first = reinterpret_cast<const uint8_t*>(&a.sampleMap);
    const auto* second = reinterpret_cast<const uint8_t*>(&b.sampleMap);
    // Covers everything from sampleMap to the end of the struct, so a field added there is
    // compared without further code, but a pointer there would make equal instruments differ.
    const size_t bytes = sizeof(Instrument) - offsetof(Instrument, sampleMap);
    if (std::memcmp(first, second, bytes) != 0) return "instrument header";
    // The second bound keeps the index inside the slot array when the count is larger than it.
    for (int j = 0; j < a.sampleCount && j < SamplesPerInstrument; ++j) {
        if ((a.samples[j] == nullptr) != (b.samples[j] == nullptr)) return "sample slot";
        if (a.samples[j] == nullptr) continue;
        const std::string difference = CompareSample(*a.samples[j], *b.samples[j]);
        if (!difference.empty()) return "sample " + std::to_string(j) + ": " + difference;
    }
    return {};
}

// The whole order table is compared, including entries past the song length.
bool SameHeader(const Module& a, const Module& b) {
    return a.usedPatternCount == b.usedPatternCount && a.patternSlotCount == b.patternSlotCount &&
           a.songLength == b.songLength && a.restartPosition == b.restartPosition &&
           a.channelCount == b.channelCount && a.instrumentCount == b.instrumentCount &&
           a.flags == b.flags && a.defaultTempo == b.defaultTempo && a.defaultBpm == b.defaultBpm &&
           std::memcmp(a.orderTable, b.orderTable, sizeof a.orderTable) == 0;
}

}  // namespace

std::string FindModuleDifference(const Module& a, const Module& b) {
    if (!SameHeader(a, b)) return "header";
    if ((a.patterns == nullptr) != (b.patterns == nullptr)) return "patterns present";
    // A null pattern table skips the loop; the check above has made sure that b's is null as well.
    for (int p = 0; a.patterns != nullptr && p < a.patternSlotCount; ++p) {
        const std::string difference = ComparePattern(a.patterns[p], b.patterns[p], a.channelCount);
        if (!difference.empty()) return "pattern " + std::to_string(p) + ": " + difference;
    }
    if ((a.instruments == nullptr) != (b.instruments == nullptr)) return "instruments present";
    for (int i = 0; a.instruments != nullptr && i < a.instrumentCount; ++i) {
        const std::string difference = CompareInstrument(a.instruments[i], b.instruments[i]);
        if (!difference.empty()) return "instrument " + std::to_string(i) + ": " + difference;
    }
    return {};
}

}  // namespace qor::fuzz
