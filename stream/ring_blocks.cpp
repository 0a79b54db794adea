#include "stream/ring_blocks.h"

#include <cstring>

namespace qor::stream {
namespace {

constexpr auto Relaxed = std::memory_order_relaxed;

void NoteChange(StreamPlayer& player, uint32_t blockFrame, uint32_t tag) {
    BlockNote& note = player.notes[player.writeBlock];
    note.switchFrame.store(blockFrame, Relaxed);
    note.nextTag.store(tag, Relaxed);
}

// Where the song rendered now stands at the block's first frame. PlayModule's play notes no
// song and counts no frames or passes.
void NoteBlockStart(StreamPlayer& player) {
    const SongSequence& songs = player.songs;
    qorxm_position position{};
    qorxm_get_position(songs.rendering, &position);
    BlockNote& note = player.notes[player.writeBlock];
    note.order.store(position.order, Relaxed);
    note.row.store(position.row, Relaxed);
    const uint32_t tag = !songs.list ? 0 : songs.endNoted ? NoSongTag : songs.tag;
    note.tag.store(tag, Relaxed);
    note.songFrame.store(songs.list ? position.frame : 0, Relaxed);
    note.passesEnded.store(songs.list ? position.passes : 0, Relaxed);
    note.speed.store(position.speed, Relaxed);
    note.bpm.store(position.tempo, Relaxed);
    note.voices.store(position.voices, Relaxed);
    note.switchFrame.store(BlockFrames, Relaxed);
    note.nextTag.store(tag, Relaxed);
}

// The song rendered now has played its passes: the queued song, if any, takes over at frame
// blockFrame of the ring block. False when none is queued; the list's end is noted only once
// no more songs are to follow.
bool TakeQueuedSong(StreamPlayer& player, uint32_t blockFrame) {
    SongSequence& songs = player.songs;
    const bool more = songs.moreToFollow.load();
    qorxm_player* next = songs.queued.exchange(nullptr);
    if (next == nullptr) {
        if (!songs.endNoted && !more) {
            NoteChange(player, blockFrame, NoSongTag);
            songs.endNoted = true;
        }
        return false;
    }
    // The queued song's tag is read before the song left is handed back: from then on the
    // controlling thread may queue another one and write it again.
    songs.tag = songs.queuedTag;
    songs.finished.store(songs.rendering, std::memory_order_release);
    songs.endNoted = false;
    songs.rendering = next;
    NoteChange(player, blockFrame, songs.tag);
    return true;
}

}  // namespace

void RenderRingBlock(StreamPlayer& player) {
    NoteBlockStart(player);
    int16_t* frames = player.ring.get() + static_cast<size_t>(player.writeBlock) * BlockSamples;
    size_t done = 0;
    while (done < BlockFrames) {
        done += qorxm_render(player.songs.rendering, frames + 2 * done, BlockFrames - done);
        if (done < BlockFrames && !TakeQueuedSong(player, static_cast<uint32_t>(done))) break;
    }
    std::memset(frames + 2 * done, 0, (BlockFrames - done) * 4);
    player.writeBlock = player.writeBlock + 1 == RingBlocks ? 0 : player.writeBlock + 1;
}

void RenderWholeRing(StreamPlayer& player) {
    do {
        RenderRingBlock(player);
    } while (player.writeBlock != 0);
}

}  // namespace qor::stream
