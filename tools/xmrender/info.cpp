// xmrender --info: what the loader made of a module, one "key: value" line each.
#include <cstdio>
#include <string>

#include "tools/xmrender/modes.h"

namespace qor {

namespace {

int CountSamples(const Module& module) {
    int samples = 0;
    for (int i = 0; i < module.instrumentCount; ++i) samples += module.instruments[i].sampleCount;
    return samples;
}

void PrintModule(const Module& module, const LoadReport& report) {
    std::printf("channels: %d\n", module.channelCount);
    std::printf("stored channels: %d\n", report.storedChannelCount);
    std::printf("song length: %d\n", module.songLength);
    std::printf("restart: %d\n", module.restartPosition);
    std::printf("patterns: %d stored, %d slots\n", report.storedPatternCount,
                module.patternSlotCount);
    std::printf("instruments: %d\n", module.instrumentCount);
    std::printf("samples: %d\n", CountSamples(module));
    std::printf("frequency table: %s\n",
                (module.flags & ModuleLinearFrequencies) != 0 ? "linear" : "amiga");
    std::printf("tempo: %d\n", module.defaultTempo);
    std::printf("bpm: %d\n", module.defaultBpm);
    std::printf("complete: %s\n", report.sourceEnded ? "no, the file ends early" : "yes");
}

}  // namespace

int PrintInfo(const ModuleOrigin& origin) {
    std::string error;
    LoadReport report;
    ModulePtr module = LoadModuleFrom(origin, error, &report);
    if (module == nullptr) {
        std::fprintf(stderr, "xmrender: %s: %s\n", origin.Name().c_str(), error.c_str());
        return 1;
    }
    PrintModule(*module, report);
    return 0;
}

}  // namespace qor
