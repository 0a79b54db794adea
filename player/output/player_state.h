// The state of one player: its device, the output ring, the float mix area, the module it
// plays, and the sequencer's channels and voices.
#pragma once

#include <atomic>
#include <cstdint>

#include "player/module/module.h"
#include "player/module/source_reader.h"
#include "player/output/audio_device.h"
#include "player/sequencer/channel_state.h"
#include "player/sequencer/song_end.h"

namespace qor {

constexpr int RingBlocks = 100;
constexpr int BlockFrames = 884;
constexpr int RingFrames = RingBlocks * BlockFrames;
constexpr uint32_t RingBytes = RingFrames * 4;
constexpr int BlockFloats = BlockFrames * 2;
constexpr uint32_t BlockBytes = BlockFrames * 4;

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
    SequencerState sequencer{};
    // Watches every tick rendered for the end of a pass of the song; not owning, null for
    // none. Set before rendering starts.
    SongEndDetector* songEnd = nullptr;
    // Order position and row heard at the first frame of each ring block, packed by
    // PackPlayPosition; written by whoever renders the block, read by status displays.
    std::atomic<uint32_t> blockStartPositions[RingBlocks]{};
};

}  // namespace qor
