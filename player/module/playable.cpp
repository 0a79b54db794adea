#include "player/module/playable.h"

namespace qor {

namespace {

// The most of each the format holds.
constexpr int PatternLimit = 256;
constexpr int InstrumentLimit = 128;
constexpr int ChannelLimit = 32;

constexpr const char* CutInHeader = "the file ends in its header: it is cut short";

struct PatternContent {
    bool anything = false;  // any cell not empty
    bool notes = false;     // any cell with a note to play
};

// The scan stops at the first note to play, which answers both.
PatternContent ContentOf(const Module& module) {
    PatternContent content;
    for (int32_t p = 0; p < module.patternSlotCount; ++p) {
        const Pattern& pattern = module.patterns[p];
        if (pattern.cells == nullptr) continue;
        const int64_t cells = int64_t{pattern.rowCount} * module.channelCount;
        for (int64_t c = 0; c < cells; ++c) {
            const Cell& cell = pattern.cells[c];
            content.anything = content.anything || cell.note != 0 || cell.instrument != 0 ||
                               cell.volume != 0 || cell.effect != 0 || cell.parameter != 0;
            content.notes = cell.note >= 1 && cell.note <= NoteCount;
            if (content.notes) return content;
        }
    }
    return content;
}

bool AnySampleSounds(const Module& module) {
    for (int16_t i = 0; i < module.instrumentCount; ++i) {
        const Instrument& instrument = module.instruments[i];
        for (int32_t s = 0; s < instrument.sampleCount; ++s)
            if (instrument.samples[s] != nullptr && instrument.samples[s]->length > 0) return true;
    }
    return false;
}

std::string Over(int count, const char* what, int limit) {
    return "the header counts " + std::to_string(count) + " " + what + "; the format holds " +
           std::to_string(limit) + " at most";
}

}  // namespace

std::string WhyUnplayable(const Module& module, const LoadReport& report) {
    if (report.sourceEnded && report.cutPart == LoadPart::Header) return CutInHeader;
    if (report.storedPatternCount > PatternLimit)
        return Over(report.storedPatternCount, "patterns", PatternLimit);
    if (report.storedInstrumentCount > InstrumentLimit)
        return Over(report.storedInstrumentCount, "instruments", InstrumentLimit);
    if (report.storedChannelCount > ChannelLimit)
        return Over(report.storedChannelCount, "channels", ChannelLimit);
    if (report.storedChannelCount == 0) return "the header counts no channel";
    const PatternContent content = ContentOf(module);
    if (!content.anything) return "no pattern data: every pattern is empty or missing";
    if (content.notes && !AnySampleSounds(module))
        return "no sample data: the patterns hold notes but no instrument has a sample";
    return {};
}

std::string DescribeRefusal(const LoadReport& report, const std::string& loaderReason) {
    if (report.sourceEnded && report.cutPart == LoadPart::Header) return CutInHeader;
    return loaderReason;
}

}  // namespace qor
