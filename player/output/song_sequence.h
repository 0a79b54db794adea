// The songs a player of a list plays one after the other on one stream: the song rendered now
// with its watch for the end of its passes, the song handed over to follow it, and the one
// the streaming thread has finished with.
//
// Each song is rendered in blocks of its own, counted from its first frame exactly as a play
// of it alone renders them (the mixer's ramps depend on where its calls end, so a song moved
// by a few frames would not sound the same to the bit); the ring's blocks are copied from
// them. A song's last block ends where its passes end, and the next song's first block
// follows at once.
#pragma once

#include <atomic>
#include <cstdint>

#include "player/module/module.h"
#include "player/output/ring_format.h"
#include "player/sequencer/song_end.h"

namespace qor {

// The tag noted for frames after the last song has ended: nothing plays.
constexpr uint32_t NoSongTag = 0xFFFFFFFF;

struct SongSequence {
    // False for PlayModule's own play, which loops the song forever and never switches.
    bool active = false;
    // From here to `lastBlock`, the state of the thread that renders. The detector watches
    // the song rendered now.
    SongEndDetector detector{};
    uint32_t tag = 0;   // the caller's name for the song rendered now
    bool over = false;  // its passes are played and no song followed
    // The list's end is noted in the ring (NoSongTag): the song is over and the controlling
    // thread said that no more would follow.
    bool endNoted = false;
    // The song's own block being copied into the ring: its frames before `used` are copied,
    // those from `valid` on lie past the end of its passes; it starts at the song's frame
    // `songFrame`.
    alignas(16) int16_t block[BlockFloats]{};
    uint32_t used = 0;
    uint32_t valid = 0;
    uint64_t songFrame = 0;
    bool lastBlock = false;  // the block ends where the passes end
    // The song to follow, handed from the controlling thread to the one that renders:
    // queuedPasses and queuedTag are written before queued is set and read after it is taken.
    std::atomic<Module*> queued{nullptr};
    uint32_t queuedPasses = 0;
    uint32_t queuedTag = 0;
    // The song the renderer left for the queued one; set by the renderer, cleared by the
    // controlling thread once it has released it.
    std::atomic<Module*> finished{nullptr};
    // The controlling thread's ownership of the queued song (ModulePtr, see Player).
    ModulePtr queuedOwner{};
    // Set by the controlling thread while it may still queue songs: a song that is over with
    // none queued is then followed by silence until one comes, not by the list's end. Stored
    // after a song is queued and read before the queue is looked at, so that the renderer
    // never takes the last song's end for the list's while a song is on its way.
    std::atomic<bool> moreToFollow{false};
};

// The passes a detector waits for: 0 stands for forever.
inline uint32_t DetectorPasses(uint32_t passes) {
    return passes == 0 ? 0xFFFFFFFF : passes;
}

}  // namespace qor
