// The state of one player: its device, the output ring, the float mix area, the module it
// plays, and the sequencer's channels and voices.
#pragma once

#include <atomic>
#include <cstdint>

#include "player/module/module.h"
#include "player/module/source_reader.h"
#include "player/output/audio_device.h"
#include "player/output/ring_format.h"
#include "player/output/song_sequence.h"
#include "player/sequencer/channel_state.h"
#include "player/sequencer/song_end.h"

namespace qor {

// What a status display needs to know of a ring block besides its position, noted when the
// block is rendered: the song (by the tag its starter gave), how far into it, tempo, voices.
struct BlockNote {
    std::atomic<uint32_t> tag{0};
    std::atomic<uint64_t> songFrame{0};  // frames of the song before the block's first one
    std::atomic<uint32_t> passesEnded{0};
    std::atomic<uint32_t> speed{0};
    std::atomic<uint32_t> bpm{0};
    std::atomic<uint32_t> voices{0};  // voices sounding at the block's start
    // The frame of the block at which the song tagged nextTag starts; BlockFrames for none.
    std::atomic<uint32_t> switchFrame{0};
    std::atomic<uint32_t> nextTag{0};
};

struct Player {
    AudioDevice* outputDevice = nullptr;  // the device this player streams to
    bool deviceOpen = false;
    int16_t* ring = nullptr;         // RingFrames stereo frames; null while none exists
    float* mixArea = nullptr;        // 16-byte aligned, RingFrames stereo float frames
    void* mixAllocation = nullptr;   // the allocation mixArea was carved from
    ModulePtr currentModule{};       // the module a start loaded, until the stop
    Module* renderModule = nullptr;  // what RenderBlock renders; not owning
    int32_t writeBlock = 0;
    std::atomic<int32_t> aliveCount{0};
    std::atomic<int32_t> stopRequest{0};
    ActiveReader reader{};
    // The reader for resource sources, given by whoever sets up the player on a platform;
    // null: a start from a resource fails.
    const SourceReader* resourceReader = nullptr;
    SequencerState sequencer{};
    // Watches every tick rendered for the end of a pass of the song; not owning, null for
    // none. Set before rendering starts.
    SongEndDetector* songEnd = nullptr;
    // Order position and row heard at the first frame of each ring block, packed by
    // PackPlayPosition; written by whoever renders the block, read by status displays.
    std::atomic<uint32_t> blockStartPositions[RingBlocks]{};
    BlockNote blockNotes[RingBlocks]{};
    // A list's songs; songEnd points at its detector while it is active.
    SongSequence songs{};
};

}  // namespace qor
