// Loading a module for the command-line tools, with a reason when it is refused.
#pragma once

#include <string>

#include "player/module/module.h"
#include "player/module/xm_loader.h"
#include "tools/common/module_origin.h"

namespace qor {

// Loads the module; on failure returns null and sets error to a short reason. report, when
// given, receives what the loader found.
ModulePtr LoadModuleFrom(const ModuleOrigin& origin, std::string& error,
                         LoadReport* report = nullptr);

// LoadModuleFrom for playing: a module that holds nothing to play is refused too, with what
// is missing or wrong (see WhyUnplayable).
ModulePtr LoadPlayableModule(const ModuleOrigin& origin, std::string& error,
                             LoadReport* report = nullptr);

}  // namespace qor
