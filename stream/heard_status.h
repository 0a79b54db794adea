// What a listener hears now: the device's play position mapped back to the ring block it is
// in, and what was noted of the song when that block was rendered.
#pragma once

#include <cstdint>

#include "stream/stream_player.h"
#include "stream/stream_thread.h"

namespace qor::stream {

struct HeardStatus {
    uint64_t bytesPlayed;  // since playback began
    int32_t order;         // the order entry and row at the start of the block being played
    int32_t row;
    // A list's song heard (the tag its start or queueing gave; NoSongTag once the last has
    // ended) and the frames of it heard so far, exact to the frame. For PlayModule's play the
    // tag is 0 and the frames are not counted.
    uint32_t tag;
    uint64_t songFrame;
    uint32_t passesEnded;  // passes of the song ended, at the block's start
    int32_t speed;         // ticks per row, at the block's start
    int32_t bpm;
    int32_t voices;  // voices sounding, at the block's start
};

// False when the player has nothing playing. played carries the caller's extension of the
// device's 32-bit count from one query to the next; start it afresh for every start of
// playback. Call from the thread that starts and stops the player.
bool QueryHeardStatus(StreamPlayer& player, PlayedBytes& played, HeardStatus& status);

}  // namespace qor::stream
