// Starting and stopping one player: the work behind PlayModule, on a Player record and its
// device.
#pragma once

#include <cstdint>

#include "player/module/source_reader.h"
#include "player/output/player_state.h"
#include "player/output/source_kinds.h"

namespace qor {

// source 0: stops and releases; 1 when a module was playing, else 0. Otherwise stops
// whatever plays, then opens the device, loads the module through the reader the low 8
// bits of flags select, renders the first 100 blocks, starts the device and the streaming
// thread; non-zero when all of that succeeded. Called from one thread at a time, never
// from the streaming thread.
uint32_t PlayModule(Player& player, uintptr_t source, uintptr_t parameter, uint32_t flags);

// Stops the output and releases the current module (and a list's queued song): 1 when there
// was one, else 0.
uint32_t FreeModule(Player& player);

// Ends the streaming thread (requests the stop, returns once it has ended; at least one
// poll).
void EndStreamThread(Player& player);

// Forgets a list's songs (see song_list.h): no song queued or finished, no song-end watch.
// Releases the queued song, so only once nothing renders.
void ClearSongs(Player& player);

// Ends the streaming thread, then stops and closes the device and frees the ring and the
// mix area. Returns only once the thread has ended.
void CloseOutput(Player& player);

// Mutes or unmutes the player's device (see AudioDevice::SetMuted): the music goes on in
// silence and is heard in time again when unmuted. Holds for later starts too. Call from the
// thread that starts and stops the player.
void SetOutputMuted(Player& player, bool muted);

// Pauses or resumes the player's device (see AudioDevice::SetPaused): the sound stops at once
// and the ring and the streaming thread wait where they are. Holds for later starts too. Call
// from the thread that starts and stops the player.
void SetOutputPaused(Player& player, bool paused);

// The reader for the low 8 bits of flags: 1 memory, 2..128 file, 0 and 129..255 the player's
// resource reader (null when it has none).
const SourceReader* SelectReader(const Player& player, uint32_t flags);

}  // namespace qor
