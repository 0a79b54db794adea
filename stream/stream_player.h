// One stream player: the device it streams to, the ring of 16-bit blocks the device loops
// over, what was noted of each block when it was rendered, and the songs it renders into the
// ring, each a library handle.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "qorxm.h"
#include "stream/audio_device.h"
#include "stream/song_handle.h"

namespace qor::stream {

// The ring: 100 blocks of 884 stereo frames at 44,100 Hz, about two seconds.
constexpr int RingBlocks = 100;
constexpr int BlockFrames = 884;
constexpr int RingFrames = RingBlocks * BlockFrames;
constexpr int BlockSamples = BlockFrames * 2;
constexpr uint32_t BlockBytes = BlockFrames * 4;
constexpr uint32_t RingBytes = RingFrames * 4;

// The tag noted for frames after the last song of a list has ended: nothing plays.
constexpr uint32_t NoSongTag = 0xFFFFFFFF;

// What a status display needs to know of a ring block, noted when the block is rendered: the
// position at its first frame, the song (by the tag its starter gave) and how far into it,
// and, when the next song of a list starts within the block, where.
struct BlockNote {
    std::atomic<int32_t> order{0};
    std::atomic<int32_t> row{0};
    std::atomic<uint32_t> tag{0};
    std::atomic<uint64_t> songFrame{0};  // frames of the song before the block's first one
    std::atomic<uint32_t> passesEnded{0};
    std::atomic<int32_t> speed{0};
    std::atomic<int32_t> bpm{0};
    std::atomic<int32_t> voices{0};
    // The frame of the block at which the song tagged nextTag starts; BlockFrames for none.
    std::atomic<uint32_t> switchFrame{BlockFrames};
    std::atomic<uint32_t> nextTag{0};
};

// The songs of a list, one after the other on one stream. The song rendered now renders
// until its passes end (the handle renders fewer frames than asked), and the queued one
// goes on from the next frame of the same ring block.
struct SongSequence {
    // False for PlayModule's play: one song looping forever, its frames not counted.
    bool list = false;
    // From here to endNoted, the state of the thread that renders. The song rendered now
    // (owned by the player's current song or, once taken over, by queuedOwner).
    qorxm_player* rendering = nullptr;
    uint32_t tag = 0;  // the caller's name for it
    // The list's end is noted in the ring (NoSongTag): the song is over and the controlling
    // thread said that no more would follow.
    bool endNoted = false;
    // The song to follow, handed from the controlling thread to the one that renders:
    // queuedTag is written before queued is set and read after it is taken.
    std::atomic<qorxm_player*> queued{nullptr};
    uint32_t queuedTag = 0;
    // The song the renderer left for the queued one; set by the renderer, cleared by the
    // controlling thread once it has released it.
    std::atomic<qorxm_player*> finished{nullptr};
    // The controlling thread's ownership of the queued song.
    SongHandle queuedOwner{};
    // Set by the controlling thread while it may still queue songs: a song that is over with
    // none queued is then followed by silence until one comes, not by the list's end. Stored
    // after a song is queued and read before the queue is looked at.
    std::atomic<bool> moreToFollow{false};
};

// The bytes of resource `identifier` in the resource table at `table`; false when there is
// none. Given by whoever sets up a player on a platform.
using ResourceLookup = bool (*)(uintptr_t table, uint32_t identifier, const void*& bytes,
                                size_t& size);

struct StreamPlayer {
    AudioDevice* device = nullptr;  // the device this player streams to
    // Where PlayModule finds resources; null: a start from a resource fails.
    ResourceLookup findResource = nullptr;
    bool deviceOpen = false;
    std::unique_ptr<int16_t[]> ring{};  // RingFrames stereo frames; null while none exists
    SongHandle current{};               // the song a start gave, until the stop
    int32_t writeBlock = 0;             // the ring block rendered next
    std::atomic<int32_t> aliveCount{0};
    std::atomic<int32_t> stopRequest{0};
    BlockNote notes[RingBlocks]{};
    SongSequence songs{};
};

}  // namespace qor::stream
