// The module player's one entry point.
#pragma once

#include <cstdint>
#include <string>

#include "player/output/source_kinds.h"

namespace qor {

// source null: stop and release (1 when a module was playing, else 0). Otherwise start the
// module from the source the flags select; non-zero when it plays.
uint32_t PlayModule(uintptr_t source, uintptr_t parameter, uint32_t flags);

// Mutes or unmutes the music of PlayModule: it goes on playing in silence, so that it is
// heard in time again when unmuted. Holds for later starts too. Call from the thread that
// calls PlayModule.
void SetMusicMuted(bool muted);

// Pauses or resumes the music of PlayModule: the sound stops at once and the music goes on
// from there when resumed. Holds for later starts too (a start while paused starts paused).
// Call from the thread that calls PlayModule.
void SetMusicPaused(bool paused);

// Why the sound device could not be opened, in the sound system's words, after a start that
// failed there; empty when it gives no reason.
std::string AudioDeviceFailure();

}  // namespace qor
