// A handle over a module already loaded, for the project's own tools: they load with their
// own loader (its reasons for refusing a module, its checks of what can be played) and then
// play through the public calls without loading the file a second time.
#pragma once

#include "player/module/module.h"
#include "player/module/xm_loader.h"
#include "qorxm.h"

namespace qor::api {

// The handle, playing from the start at the default rate, with the texts and the warning
// the load's report gives; null when there is no memory for it (module is then freed).
qorxm_player* AdoptModule(ModulePtr module, const LoadReport& report);

}  // namespace qor::api
