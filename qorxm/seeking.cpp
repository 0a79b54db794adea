// Seeking a handle: play runs from the start (or on from where it stands) to the frame,
// mixed as it is when heard, so that it stands exactly where an unbroken play does. Where an
// order entry starts, and where the passes end, are found first on the side by the sequencer
// alone, so that a refused seek leaves play where it was.
#include <algorithm>

#include "player/output/play_position.h"
#include "qorxm/player_handle.h"
#include "qorxm/side_play.h"

namespace qor::api {
namespace {

constexpr uint64_t NotFound = UINT64_MAX;

// The frame at which play from the start first enters the order entry, within the first
// pass (and the measure's limit of song time); NotFound when it does not. Stepped row by
// row, as passes are measured: only a row start can enter an entry.
uint64_t OrderStartFrame(SidePlay& side, int order) {
    Module& module = side.module();
    ResetPlaybackState(module, side.state());
    SongEndDetector detector;
    detector.Reset(module, 1);
    for (;;) {
        const uint64_t frames = detector.FramesSeen();
        if (NextFramePosition(module).orderPosition == order) return frames;
        if (frames > PassLengthLimit) return NotFound;
        MeasureRow(module, side.state(), detector);
        if (detector.Done()) return NotFound;
    }
}

// Plays on, unheard, up to the frame; play from the start first when it lies behind.
void PlayTo(qorxm_player& player, uint64_t frame) {
    if (frame < FramesPlayed(player)) RestartPlay(player);
    while (FramesPlayed(player) < frame && ReadyNextFrame(player)) {
        const uint64_t left = ServableFrames(player);
        player.blockServed += static_cast<uint32_t>(std::min(left, frame - FramesPlayed(player)));
    }
}

}  // namespace
}  // namespace qor::api

extern "C" {

int qorxm_seek_frame(qorxm_player* player, uint64_t frame) {
    if (player == nullptr) return QORXM_ERROR_ARGUMENT;
    if (player->passLimit != 0) {
        qor::api::SidePlay side(*player);
        if (!side.Ready()) return QORXM_ERROR_MEMORY;
        const qor::PassLength passes =
            qor::MeasurePasses(side.module(), side.state(), player->passLimit);
        if (passes.outcome == qor::PassLength::Outcome::Measured && frame > passes.frames)
            return QORXM_ERROR_OUT_OF_RANGE;
    }
    qor::api::PlayTo(*player, frame);
    return QORXM_OK;
}

int qorxm_seek_order(qorxm_player* player, int order) {
    if (player == nullptr || order < 0 || order >= player->module->songLength)
        return QORXM_ERROR_ARGUMENT;
    qor::api::SidePlay side(*player);
    if (!side.Ready()) return QORXM_ERROR_MEMORY;
    const uint64_t frame = qor::api::OrderStartFrame(side, order);
    if (frame == qor::api::NotFound) return QORXM_ERROR_OUT_OF_RANGE;
    qor::api::PlayTo(*player, frame);
    return QORXM_OK;
}

}  // extern "C"
