// What the process-wide player behind PlayModule is heard playing, for status displays.
#pragma once

#include "player/output/heard_status.h"

namespace qor {

// False when nothing plays. Call from the thread that calls PlayModule.
bool QueryHeardStatus(PlayedBytes& played, HeardStatus& status);

}  // namespace qor
