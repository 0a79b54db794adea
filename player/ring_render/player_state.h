// The state of one offline render of the ring's blocks: the ring, the float mix area, the
// module rendered, and the sequencer's channels and voices. The library's handles render
// block by block the same way; this record is what RenderBlock works on.
#pragma once

#include <cstdint>

#include "player/module/module.h"
#include "player/output/ring_format.h"
#include "player/sequencer/channel_state.h"
#include "player/sequencer/song_end.h"

namespace qor {

struct Player {
    int16_t* ring = nullptr;         // RingFrames stereo frames; null while none exists
    float* mixArea = nullptr;        // 16-byte aligned, RingFrames stereo float frames
    void* mixAllocation = nullptr;   // the allocation mixArea was carved from
    Module* renderModule = nullptr;  // what RenderBlock renders; not owning
    int32_t writeBlock = 0;
    SequencerState sequencer{};
    // Watches every tick rendered for the end of a pass of the song; not owning, null for
    // none. Set before rendering starts.
    SongEndDetector* songEnd = nullptr;
};

}  // namespace qor
