// The module player's one entry point.
#pragma once

#include <cstdint>

namespace qor {

// Low 8 bits of PlayModule's flags.
constexpr uint32_t SourceResource = 0;
constexpr uint32_t SourceMemory = 1;
constexpr uint32_t SourceFile = 2;

// source null: stop and release (1 when a module was playing, else 0). Otherwise start the
// module from the source the flags select; non-zero when it plays.
uint32_t PlayModule(uintptr_t source, uintptr_t parameter, uint32_t flags);

// Mutes or unmutes the music of PlayModule: it goes on playing in silence, so that it is
// heard in time again when unmuted. Holds for later starts too. Call from the thread that
// calls PlayModule.
void SetMusicMuted(bool muted);

}  // namespace qor
