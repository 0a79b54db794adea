// Loading a module file with a reason when it is refused.
#pragma once

#include <string>

#include "player/module/module.h"
#include "player/module/xm_loader.h"

namespace qor {

// Loads the file at path. A missing, unreadable, locked or not regular file is refused with
// that reason rather than as a module without a signature. report, when given, receives what
// the loader found.
ModulePtr LoadModuleFile(const std::string& path, std::string& error, LoadReport* report = nullptr);

}  // namespace qor
