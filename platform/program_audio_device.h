// The sound device of the system the program is built for: SDL audio, or wave output on
// Windows.
#pragma once

#include "stream/audio_device.h"

namespace qor {

// A new closed device, owned by the caller.
AudioDevice* NewProgramAudioDevice();

}  // namespace qor
