// Playing a list of songs on one stream player, one after the other on the same stream: each
// song for a number of passes (or forever), the next one queued to follow with no gap, a
// start anywhere in a song that sounds exactly as an unbroken play does from there.
#pragma once

#include <cstdint>

#include "stream/stream_player.h"

namespace qor::stream {

struct SongRequest {
    SongHandle song;      // a handle at 44,100 Hz, not yet played
    uint32_t passes = 1;  // passes of the song to play; 0 for forever
    uint32_t tag = 0;     // the caller's name for the song, noted with what is heard of it
};

enum class SongStart {
    Playing,
    PastEnd,   // the start lies beyond the song's last pass: nothing plays
    NoDevice,  // the device cannot be opened (AudioDevice::OpenFailure says why)
    Failed,    // no song given, no memory, or no streaming thread
};

// Stops whatever plays (an open device stays open, so that the stream goes on on it) and
// plays song from block startBlock on: play moves there as an unbroken play stands there, so
// that what is heard from there is what an unbroken play gives. next, when it holds a song,
// is queued to follow (see QueueSong). The player owns both songs from here on. Call from the
// thread that starts and stops the player; FreeModule stops it all and closes the device.
SongStart StartSongs(StreamPlayer& player, SongRequest song, uint64_t startBlock, SongRequest next);

// Queues a song to follow the one playing once its passes are played: the renderer goes on
// with it from the frame where the last pass ended. When the song playing is already over,
// the queued one starts at once. False (and nothing queued) while an earlier one is still
// queued or has not been collected (CollectSongChange), or when no list plays.
bool QueueSong(StreamPlayer& player, SongRequest next);

// Whether the controlling thread may still queue songs (false at first). While it may, a
// song whose passes end with none queued is followed by silence until one is queued, and
// the list's end (NoSongTag) is noted only after it is set to false; so a list of songs
// shorter than the ring's two seconds, queued one by one, loses none of them.
void SetSongsToFollow(StreamPlayer& player, bool more);

// True when a song is queued and not yet collected.
bool SongQueued(const StreamPlayer& player);

// Releases the song the renderer has left for the queued one, which becomes the player's
// current song. True when that happened since the last call. Call from the controlling
// thread, regularly: a song can be queued only after the change before it was collected.
bool CollectSongChange(StreamPlayer& player);

}  // namespace qor::stream
