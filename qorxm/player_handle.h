// The record behind a qorxm_player handle: the module's song data, its play state (sequencer,
// pass watch, frames played), the handle's options and the texts its facts give out.
#pragma once

#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "player/module/module.h"
#include "player/module/xm_loader.h"
#include "player/output/ring_format.h"
#include "player/sequencer/channel_state.h"
#include "player/sequencer/song_end.h"
#include "qorxm.h"

namespace qor::api {

// The texts of the loaded file, in UTF-8, and what the load had to accept.
struct SongTexts {
    std::string title;
    std::string tracker;
    std::vector<std::string> instrumentNames;
    std::vector<std::vector<std::string>> sampleNames;
    std::string warning;  // empty when the file was complete
    int storedChannels = 0;
    int storedPatterns = 0;
};

// Where play stands from one frame of a block on: noted at the block's start and at every
// tick that starts within it.
struct TickNote {
    uint32_t frame;  // in the block
    int32_t order;
    int32_t row;
    int32_t tick;
    int32_t speed;
    int32_t bpm;
    int32_t voices;
    uint32_t passes;  // passes ended
};

}  // namespace qor::api

struct qorxm_player {
    qor::ModulePtr module;
    qor::api::SongTexts texts;
    qor::SequencerState sequencer{};
    // Watches every tick rendered, so that the passes ended are known (it never ends play
    // itself: the handle compares its count with passLimit).
    qor::SongEndDetector passWatch;
    uint32_t rate = qor::DefaultOutputRate;
    uint32_t passLimit = 0;                    // 0: forever
    std::bitset<qor::VoiceCount> mutedVoices;  // voices k and k + 32 of each muted channel k
    bool passFramesKnown = false;
    uint64_t passFrames = 0;  // one pass at rate, once measured
    // Play is mixed block by block, as the player's ring is, and served from the block: the
    // block's first frame, its frames mixed (0 before the first) and those served.
    uint64_t blockStart = 0;
    uint32_t blockFrames = 0;
    uint32_t blockServed = 0;
    qor::api::TickNote notes[qor::BlockFrames + 1];
    uint32_t noteCount = 0;
    // The block's floats, and the muted voices' frames, which are not heard.
    alignas(64) float block[qor::BlockFloats];
    alignas(64) float unheard[qor::BlockFloats];
};

namespace qor::api {

// Play from the start at the handle's rate: the sequencer reset, nothing rendered, no pass
// ended.
void RestartPlay(qorxm_player& player);

// The note that holds for the next frame to be served.
const TickNote& NextFrameNote(const qorxm_player& player);

// True once the passes asked for have ended at the next frame to be served.
bool PlayEnded(const qorxm_player& player);

// Frames of the block that may still be served: up to where the passes asked for end.
uint32_t ServableFrames(const qorxm_player& player);

// Makes the next frame servable: mixes the next block when the current one is all served and
// play has not ended. False when play has ended.
bool ReadyNextFrame(qorxm_player& player);

// The frames served since the start.
inline uint64_t FramesPlayed(const qorxm_player& player) {
    return player.blockStart + player.blockServed;
}

}  // namespace qor::api
