// PlayModule on a stream player: one song from a resource, from memory or from a file,
// looping forever on the player's device.
#pragma once

#include <cstdint>

#include "stream/source_kinds.h"
#include "stream/stream_player.h"

namespace qor::stream {

enum class SourceKind { Resource, Memory, File, None };

// The kind of source the low 8 bits of flags select: 1 memory, 2..128 file, 0 and 129..255 a
// resource (None when the player has no way to find resources).
SourceKind SelectSource(const StreamPlayer& player, uint32_t flags);

// source 0: stops and releases; 1 when a song was playing, else 0. Otherwise stops whatever
// plays, then opens the device, loads the module from the source the flags select (memory:
// source is the address and parameter the length, which must fit 31 bits; file: source is
// the path; resource: source is the number and parameter the resource table), fills the
// ring, starts the device and the streaming thread; non-zero when all of that succeeded. A
// failed load closes the device again. Called from one thread at a time, never from the
// streaming thread.
uint32_t PlayModule(StreamPlayer& player, uintptr_t source, uintptr_t parameter, uint32_t flags);

// PlayModule for a song already loaded (a handle at 44,100 Hz, not yet played): stops
// whatever plays, opens the device and plays the song forever; non-zero when it plays.
uint32_t PlaySong(StreamPlayer& player, SongHandle song);

}  // namespace qor::stream
