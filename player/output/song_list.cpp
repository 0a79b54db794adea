/*
 * Starts, chains and stops a list's songs on one stream. A start ends the old songs, fills the
 * whole ring and then leaves rendering to the streaming thread; QueueSong hands that thread one
 * successor at a time through an atomic pointer. After each switch CollectSongChange has to run
 * before another song can be queued.
 */
#include "player/output/song_list.h"

#include <utility>

#include "player/output/output_buffers.h"
#include "player/output/play_control.h"
#include "player/output/ring_writer.h"
#include "player/output/song_blocks.h"
#include "player/output/stream_thread.h"

namespace qor {
namespace {

// Stops the streaming thread and the device, releases the songs; the device stays open and
// the ring and the mix area stay allocated.
void StopSongs(Player& player) {
    if (player.currentModule == nullptr) return;
    EndStreamThread(player);
    player.writeBlock = 0;
    player.outputDevice->Stop();
    // After a switch not yet collected, queuedOwner holds the song being rendered and
    // currentModule the finished one, so both are released, and only after the thread has ended.
    ClearSongs(player);
    player.currentModule.reset();
}

bool PrepareOutput(Player& player) {
    if (!player.deviceOpen) {
        player.deviceOpen = player.outputDevice->Open();
        if (!player.deviceOpen) return false;
    }
    return true;
}

// Begins the song's play on the player: the sequencer and the song's watch at the start.
void BeginSong(Player& player, SongRequest& song) {
    player.currentModule = std::move(song.module);
    Module& module = *player.currentModule;
    ResetPlaybackState(module, player.sequencer);
    player.renderModule = &module;
    SongSequence& songs = player.songs;
    songs.active = true;
    songs.over = false;
    songs.endNoted = false;
    songs.tag = song.tag;
    songs.used = 0;
    songs.valid = 0;
    songs.songFrame = 0;
    songs.lastBlock = false;
    songs.detector.Reset(module, DetectorPasses(song.passes));
    player.songEnd = &songs.detector;
}

}  // namespace

SongStart StartSongs(Player& player, SongRequest song, uint64_t startBlock, SongRequest next) {
    StopSongs(player);
    if (song.module == nullptr) return SongStart::Failed;
    if (!PrepareOutput(player)) return SongStart::NoDevice;
    if (player.ring == nullptr && (!AllocateRing(player) || !AllocateMixArea(player))) {
        CloseOutput(player);
        return SongStart::Failed;
    }
    BeginSong(player, song);
    // Rendering the skipped blocks brings sequencer and voices to the right state; it needs the
    // mix area allocated above. With startBlock 3, blocks 0 to 2 are dropped and the ring begins
    // at song frame 2652.
    if (!RunSongForward(player, startBlock)) {
        ClearSongs(player);
        player.currentModule.reset();
        CloseOutput(player);
        return SongStart::PastEnd;
    }
    // Queued before the ring is filled, because the first song may already end within these 100
    // blocks.
    if (next.module != nullptr) QueueSong(player, std::move(next));
    do {
        RenderRingBlock(player);
    } while (player.writeBlock != 0);
    player.outputDevice->Play(reinterpret_cast<const uint8_t*>(player.ring), RingBytes);
    // EndStreamThread leaves this count raised, so it is cleared before a new thread starts.
    player.stopRequest.store(0);
    return StartStreamThread(player) ? SongStart::Playing : SongStart::Failed;
}

bool QueueSong(Player& player, SongRequest next) {
    SongSequence& songs = player.songs;
    // queuedOwner stays set after the renderer has taken the song, until CollectSongChange empties
    // it.
    if (!songs.active || next.module == nullptr || songs.queuedOwner != nullptr) return false;
    songs.queuedPasses = next.passes;
    songs.queuedTag = next.tag;
    songs.queuedOwner = std::move(next.module);
    songs.queued.store(songs.queuedOwner.get(), std::memory_order_release);
    return true;
}

void SetSongsToFollow(Player& player, bool more) {
    player.songs.moreToFollow.store(more);
}

bool SongQueued(const Player& player) {
    return player.songs.queuedOwner != nullptr;
}

bool CollectSongChange(Player& player) {
    SongSequence& songs = player.songs;
    if (songs.finished.exchange(nullptr, std::memory_order_acquire) == nullptr) return false;
    // The assignment frees the finished song; the acquire above makes the renderer's last use of
    // it come first.
    player.currentModule = std::move(songs.queuedOwner);
    return true;
}

}  // namespace qor
