// Loading a module into an engine library handle for the command-line tools: from a file, or
// from a resource of the tool's own executable, with the reason when it is refused.
#pragma once

#include <memory>
#include <string>

#include "qorxm.h"
#include "tools/common/module_origin.h"

namespace qor {

struct PlayerFree {
    void operator()(qorxm_player* player) const { qorxm_free(player); }
};
using PlayerPtr = std::unique_ptr<qorxm_player, PlayerFree>;

// The handle, loaded with the library's load flags; null with error set to the reason alone
// (the caller names the origin).
PlayerPtr LoadSong(const ModuleOrigin& origin, unsigned flags, std::string& error);

}  // namespace qor
