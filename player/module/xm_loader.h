// Reads one XM module through the active reader into a zero-filled Module record.
#pragma once

#include <string>
#include <vector>

#include "player/module/module.h"
#include "player/module/source_reader.h"

namespace qor {

// Why a load was refused, for tools; the player itself only sees the boolean.
enum class LoadFailure {
    None,
    BadSignature,
    TooManySamples,
    BadTempo,
    EmptySong,
    TooLarge,
    OutOfMemory,
};

const char* DescribeLoadFailure(LoadFailure failure);

// The parts of a file, in the order they are read.
enum class LoadPart { None, Header, Pattern, Instrument };

// What a load found beside the module itself, for tools.
struct LoadReport {
    LoadFailure failure = LoadFailure::None;
    uint16_t storedChannelCount = 0;  // channelCount keeps at most 32 of them
    uint16_t storedPatternCount = 0;
    uint16_t storedInstrumentCount = 0;  // instrumentCount keeps at most 128 of them
    bool sourceEnded = false;            // the source ended before the module did
    // Where it ended: in the header, in stored pattern cutIndex (from 0), or in instrument
    // cutIndex (from 0: its header or its samples).
    LoadPart cutPart = LoadPart::None;
    int cutIndex = 0;
    // The texts of the file, as stored up to their first zero byte (trailing spaces cut):
    // the song's title, the name of the program that wrote it, and each loaded instrument's
    // name (empty for one the source ended before).
    std::string title;
    std::string trackerName;
    std::vector<std::string> instrumentNames;
    // Each loaded instrument's sample names, as far as their headers were read.
    std::vector<std::vector<std::string>> sampleNames;
};

// True when the module was loaded. On false the module may be partly built; the caller
// releases it (ModulePtr does). failure, when given, receives the reason.
bool LoadModule(Module& module, ActiveReader& reader, LoadFailure* failure = nullptr);

// LoadModule, filling the report.
bool LoadModuleWithReport(Module& module, ActiveReader& reader, LoadReport& report);

}  // namespace qor
