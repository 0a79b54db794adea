#include "tools/xmrender/module_facts.h"

#include <cstdio>
#include <memory>

#include "player/sequencer/song_end.h"

namespace qor {

namespace {

constexpr uint64_t FramesPerSecond = 44100;

}  // namespace

ModuleFacts GatherFacts(Module& module, const LoadReport& report) {
    ModuleFacts facts;
    facts.title = StoredTextAsUtf8(report.title);
    facts.trackerName = StoredTextAsUtf8(report.trackerName);
    facts.channels = module.channelCount;
    facts.storedChannels = report.storedChannelCount;
    facts.songLength = module.songLength;
    facts.restart = module.restartPosition;
    facts.storedPatterns = report.storedPatternCount;
    facts.patternSlots = module.patternSlotCount;
    facts.linear = (module.flags & ModuleLinearFrequencies) != 0;
    facts.speed = module.defaultTempo;
    facts.bpm = module.defaultBpm;
    facts.complete = !report.sourceEnded;
    if (report.sourceEnded) facts.cut = DescribeCut(report);
    for (int i = 0; i < module.instrumentCount; ++i) {
        InstrumentFacts instrument;
        if (static_cast<size_t>(i) < report.instrumentNames.size())
            instrument.name = StoredTextAsUtf8(report.instrumentNames[i]);
        instrument.samples = module.instruments[i].sampleCount;
        facts.samples += instrument.samples;
        facts.instruments.push_back(instrument);
    }
    auto state = std::make_unique<SequencerState>();
    const PassLength pass = MeasurePasses(module, *state);
    facts.endless = pass.outcome != PassLength::Outcome::Measured;
    facts.passFrames = facts.endless ? 0 : pass.frames;
    return facts;
}

std::string FormatDuration(uint64_t frames) {
    const uint64_t milliseconds = (frames * 1000 + FramesPerSecond / 2) / FramesPerSecond;
    char text[40];
    std::snprintf(text, sizeof text, "%02llu:%02llu.%03llu",
                  static_cast<unsigned long long>(milliseconds / 60000),
                  static_cast<unsigned long long>(milliseconds / 1000 % 60),
                  static_cast<unsigned long long>(milliseconds % 1000));
    return text;
}

std::string EndlessLength() {
    return "longer than " + std::to_string(PassLengthLimit / FramesPerSecond / 3600) + " h";
}

}  // namespace qor
