// Channels muted in a loaded module: each keeps what it does to the whole song (speed and
// tempo, jumps and breaks, pattern loops and delays, global volume) and loses its notes,
// instruments, volume bytes and other effects, so that the song keeps its timing and the
// other channels sound exactly as they do.
#pragma once

#include <cstdint>

#include "player/module/module.h"

namespace qor {

// Bit k of mutedChannels: pattern channel k (from 0).
void MuteChannels(Module& module, uint32_t mutedChannels);

}  // namespace qor
