// Playing a list of songs on the process-wide player behind PlayModule, one after the other
// with no gap (see player/output/song_list.h). PlayModule(0, 0, 0) stops it all. Call from
// the thread that calls PlayModule.
#pragma once

#include "player/output/song_list.h"

namespace qor {

SongStart StartSongs(SongRequest song, uint64_t startBlock, SongRequest next);
bool QueueSong(SongRequest next);
void SetSongsToFollow(bool more);
bool CollectSongChange();

}  // namespace qor
