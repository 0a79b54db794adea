// The things xmrender does; each returns the process exit code.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/load_module.h"
#include "tools/xmrender/arguments.h"

namespace qor {

struct RenderRequest {
    ModuleOrigin origin;
    std::string output;  // path of the output, or "-" for standard output
    AudioFormat format = AudioFormat::Wav;
    bool exactLength = false;  // frames is the length; else `passes` passes of the song
    uint64_t frames = 0;
    uint32_t passes = 1;
    uint64_t fadeFrames = 0;
    bool strict = false;
};

int PrintInfo(const ModuleOrigin& origin, bool json);
int PrintTrace(const ModuleOrigin& origin, uint64_t ticks);
int Render(const RenderRequest& request);

}  // namespace qor
