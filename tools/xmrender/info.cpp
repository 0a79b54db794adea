// xmrender --info: what the loader made of a module and one pass's length, as "key: value"
// lines or, with --json, as one JSON object.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/xmrender/json_text.h"
#include "tools/xmrender/modes.h"
#include "tools/xmrender/module_facts.h"

namespace qor {

namespace {

void PrintText(const ModuleFacts& facts) {
    std::printf("title: %s\n", facts.title.c_str());
    std::printf("tracker: %s\n", facts.trackerName.c_str());
    std::printf("channels: %d\n", facts.channels);
    std::printf("stored channels: %d\n", facts.storedChannels);
    std::printf("song length: %d\n", facts.songLength);
    std::printf("restart: %d\n", facts.restart);
    std::printf("patterns: %d stored, %d slots\n", facts.storedPatterns, facts.patternSlots);
    std::printf("instruments: %zu\n", facts.instruments.size());
    std::printf("samples: %d\n", facts.samples);
    std::printf("frequency table: %s\n", facts.linear ? "linear" : "amiga");
    std::printf("tempo: %d\n", facts.speed);
    std::printf("bpm: %d\n", facts.bpm);
    if (facts.endless) {
        std::printf("length: %s (the song may never end)\n", EndlessLength().c_str());
    } else {
        std::printf("length: %s (%llu frames)\n", FormatDuration(facts.passFrames).c_str(),
                    static_cast<unsigned long long>(facts.passFrames));
    }
    std::printf("complete: %s\n", facts.complete ? "yes" : "no, the file ends early");
    if (!facts.complete) std::printf("cut: %s\n", facts.cut.c_str());
    for (size_t i = 0; i < facts.instruments.size(); ++i) {
        const InstrumentFacts& instrument = facts.instruments[i];
        std::printf("instrument %zu: %d sample%s, %s\n", i + 1, instrument.samples,
                    instrument.samples == 1 ? "" : "s", instrument.name.c_str());
    }
}

void PrintJson(const std::string& file, const ModuleFacts& facts) {
    JsonObject object;
    object.Text("file", file);
    object.Text("title", facts.title);
    object.Text("tracker", facts.trackerName);
    object.Number("channels", facts.channels);
    object.Number("stored_channels", facts.storedChannels);
    object.Number("song_length", facts.songLength);
    object.Number("restart", facts.restart);
    object.Number("stored_patterns", facts.storedPatterns);
    object.Number("pattern_slots", facts.patternSlots);
    object.Number("samples", facts.samples);
    object.Text("frequency_table", facts.linear ? "linear" : "amiga");
    object.Number("speed", facts.speed);
    object.Number("bpm", facts.bpm);
    if (facts.endless) {
        object.Raw("length_frames", "null");
        object.Raw("length", "null");
    } else {
        object.Number("length_frames", facts.passFrames);
        object.Text("length", FormatDuration(facts.passFrames));
    }
    object.Boolean("endless", facts.endless);
    object.Boolean("complete", facts.complete);
    if (!facts.complete) object.Text("cut", facts.cut);
    JsonArray instruments;
    for (const InstrumentFacts& instrument : facts.instruments) {
        JsonObject entry;
        entry.Text("name", instrument.name);
        entry.Number("samples", instrument.samples);
        instruments.Add(entry.Close());
    }
    object.Raw("instruments", instruments.Close());
    std::printf("%s\n", object.Close().c_str());
}

}  // namespace

int PrintInfo(const ModuleOrigin& origin, bool json) {
    std::string error;
    LoadReport report;
    ModulePtr module = LoadModuleFrom(origin, error, &report);
    if (module == nullptr) {
        std::fprintf(stderr, "xmrender: %s: %s\n", origin.Name().c_str(), error.c_str());
        return 1;
    }
    const ModuleFacts facts = GatherFacts(*module, report);
    if (json) {
        PrintJson(origin.Name(), facts);
    } else {
        PrintText(facts);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "xmrender: %s: cannot write the information\n", origin.Name().c_str());
        return 1;
    }
    return 0;
}

}  // namespace qor
