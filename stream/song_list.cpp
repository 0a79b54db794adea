/*
 * Plays songs back to back by exchanging bare pointers with the renderer: queued hands it the next
 * song, finished reports the one it has left. Ownership stays on this side, in current and
 * queuedOwner. After a song is queued, its change must be collected before another can be queued.
 */
#include "stream/song_list.h"

#include <utility>

#include "stream/stream_output.h"
#include "stream/stream_thread.h"

namespace qor::stream {
namespace {

// Stops the streaming thread and the device, releases the songs; the device stays open and
// the ring stays allocated.
void StopSongs(StreamPlayer& player) {
    if (player.current == nullptr) return;
    // The thread renders through the songs' bare pointers, so it must end before they are
    // released.
    EndStreamThread(player);
    player.writeBlock = 0;
    player.device->Stop();
    ClearSongs(player);
    player.current.reset();
}

void BeginSong(StreamPlayer& player, SongRequest& song) {
    // Set before MoveToStart, because the seek checks its frame against the pass limit.
    qorxm_set_passes(song.song.get(), song.passes);
    player.current = std::move(song.song);
    SongSequence& songs = player.songs;
    songs.list = true;
    songs.rendering = player.current.get();
    songs.tag = song.tag;
    songs.endNoted = false;
}

// Moves the song to the start of ring block startBlock; false when its passes end before.
bool MoveToStart(StreamPlayer& player, uint64_t startBlock, SongStart& failure) {
    // Block 0 needs no seek, as the handle has not been played. Block 3 seeks to frame 3 *
    // BlockFrames.
    if (startBlock == 0) return true;
    const int result = qorxm_seek_frame(player.current.get(), startBlock * BlockFrames);
    if (result == QORXM_OK) return true;
    failure = result == QORXM_ERROR_OUT_OF_RANGE ? SongStart::PastEnd : SongStart::Failed;
    return false;
}

}  // namespace

SongStart StartSongs(StreamPlayer& player, SongRequest song, uint64_t startBlock,
                     SongRequest next) {
    StopSongs(player);
    if (song.song == nullptr) return SongStart::Failed;
    if (!OpenOutput(player)) return SongStart::NoDevice;
    if (!AllocateRing(player)) {
        CloseOutput(player);
        return SongStart::Failed;
    }
    BeginSong(player, song);
    SongStart failure = SongStart::Failed;
    if (!MoveToStart(player, startBlock, failure)) {
        ClearSongs(player);
        player.current.reset();
        CloseOutput(player);
        return failure;
    }
    // Queued before the ring is filled, so that a first song shorter than the ring runs straight
    // into this one during that fill.
    if (next.song != nullptr) QueueSong(player, std::move(next));
    if (StartOutput(player)) return SongStart::Playing;
    // Without its streaming thread the device would loop the first blocks for ever.
    FreeModule(player);
    return SongStart::Failed;
}

bool QueueSong(StreamPlayer& player, SongRequest next) {
    SongSequence& songs = player.songs;
    // queuedOwner stays set after the renderer takes the song, until the change is collected; this
    // keeps the owner and tag from being overwritten too early.
    if (!songs.list || next.song == nullptr || songs.queuedOwner != nullptr) return false;
    qorxm_set_passes(next.song.get(), next.passes);
    songs.queuedTag = next.tag;
    songs.queuedOwner = std::move(next.song);
    // Stored last, with release order: once the renderer sees the pointer, the tag and passes must
    // be in place.
    songs.queued.store(songs.queuedOwner.get(), std::memory_order_release);
    return true;
}

void SetSongsToFollow(StreamPlayer& player, bool more) {
    // TakeQueuedSong reads this flag before the queue, so a song queued before the flag is cleared
    // is not mistaken for the list's end.
    player.songs.moreToFollow.store(more);
}

bool SongQueued(const StreamPlayer& player) {
    return player.songs.queuedOwner != nullptr;
}

bool CollectSongChange(StreamPlayer& player) {
    SongSequence& songs = player.songs;
    // The acquire pairs with the renderer's release store, so its last use of the old song comes
    // before the move below frees it. That move also empties queuedOwner, making room for the next
    // song.
    if (songs.finished.exchange(nullptr, std::memory_order_acquire) == nullptr) return false;
    player.current = std::move(songs.queuedOwner);
    return true;
}

}  // namespace qor::stream
