// The program's own stream player: the stream layer on the program's sound device, finding
// resources in the program's resource table. Created once and never destroyed, so that a
// streaming thread still running while the process exits never meets a half-destroyed player.
#pragma once

#include <cstdint>
#include <string>

#include "stream/stream_player.h"

namespace qor {

stream::StreamPlayer& ProgramPlayer();

// PlayModule (stream/play_module.h) on the program's player. source null: stop and release
// (1 when a module was playing, else 0). Otherwise start the module from the source the flags
// select; non-zero when it plays.
uint32_t PlayModule(uintptr_t source, uintptr_t parameter, uint32_t flags);

// Loads the module file once and plays it forever on the program's player in place of what
// plays. False, with the reason (the load's message without the file's name) and with what
// plays left playing, when the file does not load; true when it loads, even if no sound
// device opens.
bool PlayMusicFile(const char* path, std::string& reason);

// Mutes or unmutes the program's music: it goes on playing in silence, so that it is heard in
// time again when unmuted. Holds for later starts too. Call from the thread that calls
// PlayModule.
void SetMusicMuted(bool muted);

// Pauses or resumes the program's music: the sound stops at once and the music goes on from
// there when resumed. Holds for later starts too (a start while paused starts paused). Call
// from the thread that calls PlayModule.
void SetMusicPaused(bool paused);

// Why the sound device could not be opened, in the sound system's words, after a start that
// failed there; empty when it gives no reason.
std::string AudioDeviceFailure();

}  // namespace qor
