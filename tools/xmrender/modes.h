// The things xmrender does; each returns the process exit code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/common/module_origin.h"
#include "tools/xmrender/arguments.h"

namespace qor {

// How the render sounds and where it starts.
struct SoundOptions {
    uint32_t rate = 44100;
    SampleFormat samples = SampleFormat::Int16;
    double gainDb = 0;
    bool mono = false;
    uint32_t separation = 100;   // percent
    uint32_t mutedChannels = 0;  // bit k: pattern channel k (from 0)
    uint32_t listedChannels = 0;
    bool haveStart = false;
    uint64_t startFrame = 0;
    int startOrder = -1;  // from 0; -1 for a start at startFrame
};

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
    SoundOptions sound;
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
