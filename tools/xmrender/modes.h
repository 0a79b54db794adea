// The things xmrender does; each returns the process exit code.
#pragma once

#include <cstdint>
#include <string>

#include "tools/common/load_module.h"

namespace qor {

struct RenderRequest {
    ModuleOrigin origin;
    std::string output;   // path of the WAV file, or "-" for standard output
    uint64_t frames = 0;  // exact number of frames to write
};

int PrintInfo(const ModuleOrigin& origin);
int PrintTrace(const ModuleOrigin& origin, uint64_t ticks);
int RenderWav(const RenderRequest& request);

}  // namespace qor
