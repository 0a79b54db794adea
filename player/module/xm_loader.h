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

// True when the module was loaded. On false the module may be partly built; the caller
// releases it with ReleaseModule. failure, when given, receives the reason.
bool LoadModule(Module& module, ActiveReader& reader, LoadFailure* failure = nullptr);

}  // namespace qor
