// Loading a module with a reason when it is refused: through any reader, or from a file.
#pragma once

#include <cstdint>
#include <string>

#include "player/module/module.h"
#include "player/module/source_reader.h"
#include "player/module/xm_loader.h"

namespace qor {

// Opens the reader on the source (its state's handle set first), loads and closes it. On
// failure returns null and sets error to the loader's reason; report receives what the loader
// found.
ModulePtr LoadModuleThrough(const SourceReader& operations, intptr_t handle, uintptr_t source,
                            std::string& error, LoadReport& report);

// Loads the file at path. A missing, unreadable, locked or not regular file is refused with
// that reason rather than as a module without a signature. report, when given, receives what
// the loader found.
ModulePtr LoadModuleFile(const std::string& path, std::string& error, LoadReport* report = nullptr);

}  // namespace qor
