// The program's theme song, composed in code: twelve channels, fourteen synthesised
// instruments, about a minute and a half before it repeats.
#pragma once

#include "tools/xmwriter/xm_writer.h"

namespace qor {

XmSong ComposeThemeSong();

}  // namespace qor
