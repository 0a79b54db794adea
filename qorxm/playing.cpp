// Rendering a handle. Play is mixed block by block exactly as the player's ring is (884
// frames, split only where ticks start), because a ramp under way is planned afresh at every
// mixing call: the same blocks give the same bits. The caller's frames are served from the
// block, whatever its count per call.
#include <algorithm>
#include <cstring>

#include "player/mixer/mixer.h"
#include "player/output/play_position.h"
#include "player/output/sample_conversion.h"
#include "player/sequencer/tick_driver.h"
#include "qorxm/player_handle.h"

namespace qor::api {
namespace {

// The passes' watch never ends by itself.
constexpr uint32_t WatchForever = UINT32_MAX;

// Mixes the driven voices; a muted channel's voices are mixed into the unheard space, so that
// they move on exactly as when heard and the others' frames are those they give alone.
void MixChunk(qorxm_player& player, float* destination, uint32_t frames) {
    Voice* pool = player.sequencer.voices;
    const VoiceSet driven = DrivenVoices(player.sequencer);
    if (player.mutedVoices.none()) {
        MixDrivenVoices(pool, driven, destination, frames);
        return;
    }
    const Sample* samples[VoiceCount];
    for (int slot = 0; slot < VoiceCount; ++slot) samples[slot] = pool[slot].sample;
    // Heard voices first: a muted voice without its sample is not mixed.
    for (int slot = 0; slot < VoiceCount; ++slot)
        if (player.mutedVoices[static_cast<size_t>(slot)]) pool[slot].sample = nullptr;
    MixDrivenVoices(pool, driven, destination, frames);
    for (int slot = 0; slot < VoiceCount; ++slot) {
        if (player.mutedVoices[static_cast<size_t>(slot)]) {
            pool[slot].sample = samples[slot];
        } else {
            samples[slot] = pool[slot].sample;  // as the heard mix left it
            pool[slot].sample = nullptr;
        }
    }
    std::memset(player.unheard, 0, 2 * sizeof(float) * frames);
    MixDrivenVoices(pool, driven, player.unheard, frames);
    for (int slot = 0; slot < VoiceCount; ++slot)
        if (!player.mutedVoices[static_cast<size_t>(slot)]) pool[slot].sample = samples[slot];
}

// Starts the next tick and notes where play stands from the block's frame on.
uint32_t StartNotedTick(qorxm_player& player, uint32_t frame) {
    Module& module = *player.module;
    const int32_t tick = module.tick;
    const uint32_t length = StartTick(module, player.sequencer);
    player.passWatch.OnTick(module, length);
    TickNote& note = player.notes[player.noteCount - 1].frame == frame
                         ? player.notes[player.noteCount - 1]
                         : player.notes[player.noteCount++];
    note = {frame,
            module.orderPosition,
            module.row,
            tick,
            module.speed,
            static_cast<int32_t>(module.bpm),
            SoundingVoices(player.sequencer),
            player.passWatch.PassesEnded()};
    return length;
}

// Mixes the next block, as RenderBlock mixes a ring block.
void MixNextBlock(qorxm_player& player) {
    player.blockStart += player.blockFrames;
    player.blockServed = 0;
    player.notes[0] = player.notes[player.noteCount - 1];
    player.notes[0].frame = 0;
    player.noteCount = 1;
    std::memset(player.block, 0, sizeof player.block);
    Module& module = *player.module;
    uint32_t left = module.tickSamplesLeft;
    uint32_t done = 0;
    while (done < BlockFrames) {
        if (left == 0) left = StartNotedTick(player, done);
        const uint32_t chunk = std::min<uint32_t>(left, BlockFrames - done);
        MixChunk(player, player.block + 2 * done, chunk);
        done += chunk;
        left -= chunk;
    }
    // A tick that starts right after the block is started now, so that the position of the
    // next frame is known before the next block is mixed (nothing is mixed in between, so
    // the frames stay the same).
    if (left == 0) left = StartNotedTick(player, BlockFrames);
    module.tickSamplesLeft = left;
    player.blockFrames = BlockFrames;
}

bool Ended(const qorxm_player& player, const TickNote& note) {
    return player.passLimit != 0 && note.passes >= player.passLimit;
}

// Serves up to count frames; their place in the block through first.
uint32_t Serve(qorxm_player& player, size_t count, uint32_t& first) {
    if (!ReadyNextFrame(player)) return 0;
    first = player.blockServed;
    const auto frames = static_cast<uint32_t>(std::min<size_t>(count, ServableFrames(player)));
    player.blockServed += frames;
    return frames;
}

}  // namespace

void RestartPlay(qorxm_player& player) {
    Module& module = *player.module;
    module.outputRate = player.rate;
    ResetPlaybackState(module, player.sequencer);
    player.passWatch.Reset(module, WatchForever);
    player.blockStart = 0;
    player.blockFrames = 0;
    player.blockServed = 0;
    const PlayPosition start = NextFramePosition(module);
    player.notes[0] = {
        0, start.orderPosition, start.row, 0, module.speed, static_cast<int32_t>(module.bpm), 0, 0};
    player.noteCount = 1;
}

const TickNote& NextFrameNote(const qorxm_player& player) {
    uint32_t index = player.noteCount - 1;
    while (index > 0 && player.notes[index].frame > player.blockServed) --index;
    return player.notes[index];
}

bool PlayEnded(const qorxm_player& player) {
    return Ended(player, NextFrameNote(player));
}

uint32_t ServableFrames(const qorxm_player& player) {
    for (uint32_t i = 0; i < player.noteCount; ++i) {
        const TickNote& note = player.notes[i];
        if (Ended(player, note)) {
            return note.frame > player.blockServed ? note.frame - player.blockServed : 0;
        }
    }
    return player.blockFrames - player.blockServed;
}

bool ReadyNextFrame(qorxm_player& player) {
    if (player.blockServed < player.blockFrames) return ServableFrames(player) > 0;
    if (Ended(player, player.notes[player.noteCount - 1])) return false;
    MixNextBlock(player);
    return ServableFrames(player) > 0;
}

}  // namespace qor::api

extern "C" {

size_t qorxm_render(qorxm_player* player, int16_t* frames, size_t count) {
    if (player == nullptr || frames == nullptr) return 0;
    size_t done = 0;
    uint32_t first = 0;
    while (done < count) {
        const uint32_t served = qor::api::Serve(*player, count - done, first);
        if (served == 0) break;
        qor::ConvertSamples(player->block + 2 * size_t{first}, frames + 2 * done,
                            2 * size_t{served});
        done += served;
    }
    return done;
}

size_t qorxm_render_float(qorxm_player* player, float* frames, size_t count) {
    if (player == nullptr || frames == nullptr) return 0;
    constexpr float Scale = 1.0f / 32768.0f;
    size_t done = 0;
    uint32_t first = 0;
    while (done < count) {
        const uint32_t served = qor::api::Serve(*player, count - done, first);
        if (served == 0) break;
        const float* mixed = player->block + 2 * size_t{first};
        float* out = frames + 2 * done;
        for (size_t i = 0; i < 2 * size_t{served}; ++i) out[i] = mixed[i] * Scale;
        done += served;
    }
    return done;
}

int qorxm_set_passes(qorxm_player* player, uint32_t passes) {
    if (player == nullptr) return QORXM_ERROR_ARGUMENT;
    player->passLimit = passes;
    return QORXM_OK;
}

int qorxm_set_muted_channels(qorxm_player* player, uint32_t channels) {
    if (player == nullptr) return QORXM_ERROR_ARGUMENT;
    player->mutedVoices.reset();
    for (int k = 0; k < qor::ChannelLimit; ++k) {
        if ((channels >> k & 1u) == 0) continue;
        player->mutedVoices[static_cast<size_t>(k)] = true;
        player->mutedVoices[static_cast<size_t>(k + qor::ChannelLimit)] = true;
    }
    return QORXM_OK;
}

int qorxm_set_rate(qorxm_player* player, uint32_t rate) {
    if (player == nullptr || rate < QORXM_RATE_MIN || rate > QORXM_RATE_MAX)
        return QORXM_ERROR_ARGUMENT;
    player->rate = rate;
    player->passFramesKnown = false;
    qor::api::RestartPlay(*player);
    return QORXM_OK;
}

}  // extern "C"
