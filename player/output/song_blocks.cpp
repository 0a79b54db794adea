#include "player/output/song_blocks.h"

#include <algorithm>
#include <cstring>

#include "player/output/render_block.h"
#include "player/output/ring_writer.h"

namespace qor {
namespace {

void NoteChange(Player& player, uint32_t blockFrame, uint32_t tag) {
    BlockNote& note = player.blockNotes[player.writeBlock];
    note.switchFrame.store(blockFrame, std::memory_order_relaxed);
    note.nextTag.store(tag, std::memory_order_relaxed);
}

// Renders the song's next own block; the frames past the end of its passes are not valid.
void RenderNextSongBlock(Player& player) {
    SongSequence& songs = player.songs;
    // Steps over the previous block before valid is overwritten. A fresh song has valid 0, so its
    // first block stays at frame 0.
    songs.songFrame += songs.valid;
    RenderSongBlock(player, player.mixArea + static_cast<size_t>(player.writeBlock) * BlockFloats,
                    songs.block);
    songs.used = 0;
    songs.valid = BlockFrames;
    // Asked only after rendering, because the detector is fed by the ticks mixed in
    // RenderSongBlock.
    if (songs.detector.Done()) {
        const uint64_t end = songs.detector.DoneFrame();
        // Counts the block's frames before the end: with songFrame 1768 and an end at 2000, valid
        // is 232. An end at or before songFrame gives 0.
        songs.valid = static_cast<uint32_t>(
            std::clamp<uint64_t>(end, songs.songFrame, songs.songFrame + BlockFrames) -
            songs.songFrame);
        songs.lastBlock = true;
    }
}

// The song's passes are played: the queued song, if any, takes over at frame blockFrame of
// the ring block. False when none is queued; the list's end is noted only once no more songs
// are to follow.
bool TakeQueuedSong(Player& player, uint32_t blockFrame) {
    SongSequence& songs = player.songs;
    const bool more = songs.moreToFollow.load();
    Module* next = songs.queued.exchange(nullptr);
    if (next == nullptr) {
        songs.over = true;
        if (!songs.endNoted && !more) {
            NoteChange(player, blockFrame, NoSongTag);
            songs.endNoted = true;
        }
        return false;
    }
    // The queued song's fields are read before the song left is handed back: from then on
    // the controlling thread may queue another one and write them again.
    songs.tag = songs.queuedTag;
    const uint32_t passes = songs.queuedPasses;
    songs.finished.store(player.renderModule, std::memory_order_release);
    songs.over = false;
    songs.endNoted = false;
    NoteChange(player, blockFrame, songs.tag);
    ResetPlaybackState(*next, player.sequencer);
    player.renderModule = next;
    songs.detector.Reset(*next, DetectorPasses(passes));
    songs.used = 0;
    songs.valid = 0;
    songs.songFrame = 0;
    songs.lastBlock = false;
    return true;
}

// Makes frames of a song ready to copy; false when no song is left.
bool SongFramesReady(Player& player, uint32_t blockFrame) {
    SongSequence& songs = player.songs;
    // A loop, since a freshly rendered last block can hold 0 valid frames and the queued song must
    // then be tried at the same ring frame.
    while (songs.used == songs.valid) {
        if ((songs.over || songs.lastBlock) && !TakeQueuedSong(player, blockFrame)) return false;
        RenderNextSongBlock(player);
    }
    return true;
}

void NoteListBlockStart(Player& player) {
    const SongSequence& songs = player.songs;
    const uint32_t tag = songs.endNoted ? NoSongTag : songs.tag;
    NoteBlockStart(player, tag, songs.songFrame + songs.used, songs.detector.PassesEnded());
}

}  // namespace

void RenderListBlock(Player& player) {
    SongSequence& songs = player.songs;
    // Has to precede the copying: it resets switchFrame and nextTag, and would wipe out a change
    // noted by TakeQueuedSong.
    NoteListBlockStart(player);
    int16_t* samples = player.ring + static_cast<size_t>(player.writeBlock) * BlockFloats;
    uint32_t done = 0;
    while (done < BlockFrames && SongFramesReady(player, done)) {
        const uint32_t count = std::min<uint32_t>(BlockFrames - done, songs.valid - songs.used);
        // A stereo frame is two samples, hence the offsets times 2, and 4 bytes.
        std::memcpy(samples + 2 * done, songs.block + 2 * songs.used, count * 4);
        done += count;
        songs.used += count;
    }
    std::memset(samples + 2 * done, 0, (BlockFrames - done) * 4);
    player.writeBlock = player.writeBlock + 1 == RingBlocks ? 0 : player.writeBlock + 1;
}

bool RunSongForward(Player& player, uint64_t blocks) {
    SongSequence& songs = player.songs;
    for (uint64_t block = 0; block < blocks; ++block) {
        RenderNextSongBlock(player);
        // Marks the block as copied, so songFrame + used is the next frame to be heard: after 3
        // blocks, 1768 + 884 = 2652.
        songs.used = songs.valid;
        if (songs.lastBlock) return false;
    }
    return true;
}

}  // namespace qor
