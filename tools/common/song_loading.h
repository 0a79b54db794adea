// Loading a module into an engine library handle for the command-line tools: from a file, or
// from a resource of the tool's own executable, with the reason when it is refused.
#pragma once

#include <string>

#include "qorxm.h"
#include "stream/song_handle.h"
#include "tools/common/module_origin.h"

namespace qor {

// The stream layer's owner of a handle, so that a song loaded here can be played on it.
using PlayerPtr = stream::SongHandle;

// The handle, loaded with the library's load flags; null with error set to the reason alone
// (the caller names the origin).
PlayerPtr LoadSong(const ModuleOrigin& origin, unsigned flags, std::string& error);

}  // namespace qor
