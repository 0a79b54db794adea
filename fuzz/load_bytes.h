// Loading a module from bytes in memory, the way the player loads one from memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "player/module/module.h"
#include "player/module/source_reader.h"

namespace qor::fuzz {

// The loaded module, or null when the bytes were refused; the partly built module is
// released then. A loaded module that breaks what the player relies on aborts the run.
ModulePtr LoadBytes(ActiveReader& reader, const uint8_t* data, size_t size);

}  // namespace qor::fuzz
