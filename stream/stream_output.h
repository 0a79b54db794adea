// The output of one stream player: its device, ring and streaming thread, started on the
// songs it was given and stopped again.
#pragma once

#include <cstdint>

#include "stream/stream_player.h"

namespace qor::stream {

// Opens the device unless it is open; false when it cannot be opened (the device's
// OpenFailure says why).
bool OpenOutput(StreamPlayer& player);

// Allocates the ring (zero-filled) unless it exists; false when there is no memory.
bool AllocateRing(StreamPlayer& player);

// Fills the whole ring from the songs, starts the device on it and the streaming thread;
// false when no thread can be created.
bool StartOutput(StreamPlayer& player);

// Ends the streaming thread, then stops and closes the device and frees the ring. Returns
// only once the thread has ended.
void CloseOutput(StreamPlayer& player);

// Forgets the songs: none rendered, queued or finished. Releases the queued song, so only
// once nothing renders.
void ClearSongs(StreamPlayer& player);

// Stops the output and releases the songs: 1 when a song was playing, else 0.
uint32_t FreeModule(StreamPlayer& player);

// Mutes or unmutes the player's device (see AudioDevice::SetMuted): the music goes on in
// silence and is heard in time again when unmuted. Holds for later starts too. Call from the
// thread that starts and stops the player.
void SetOutputMuted(StreamPlayer& player, bool muted);

// Pauses or resumes the player's device (see AudioDevice::SetPaused): the sound stops at once
// and the ring and the streaming thread wait where they are. Holds for later starts too.
// Call from the thread that starts and stops the player.
void SetOutputPaused(StreamPlayer& player, bool paused);

}  // namespace qor::stream
