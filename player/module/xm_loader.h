// Reads one XM module through the active reader into a zero-filled Module record.
#pragma once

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

// What a load found beside the module itself, for tools.
struct LoadReport {
    LoadFailure failure = LoadFailure::None;
    uint16_t storedChannelCount = 0;  // channelCount keeps at most 32 of them
    uint16_t storedPatternCount = 0;
    uint16_t storedInstrumentCount = 0;  // instrumentCount keeps at most 128 of them
    bool sourceEnded = false;            // the source ended before the module did
};

// True when the module was loaded. On false the module may be partly built; the caller
// releases it (ModulePtr does). failure, when given, receives the reason.
bool LoadModule(Module& module, ActiveReader& reader, LoadFailure* failure = nullptr);

// LoadModule, filling the report.
bool LoadModuleWithReport(Module& module, ActiveReader& reader, LoadReport& report);

}  // namespace qor
