// The things xmrender does; each returns the process exit code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    bool progress = true;  // the progress line, when standard error is a terminal
};

int PrintInfo(const ModuleOrigin& origin, bool json);
int PrintTrace(const ModuleOrigin& origin, uint64_t ticks);
int Render(const RenderRequest& request);

// Renders each module to folder/NAME.EXT as `request` says, `jobs` at once (0: one per
// core), with one line for each file done; 1 when any failed, 2 when two would write the
// same file.
int RenderBatch(const RenderRequest& request, const std::vector<ModuleOrigin>& modules,
                const std::string& folder, uint32_t jobs);

}  // namespace qor
