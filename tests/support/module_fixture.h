// Loading fixture bytes into a Module through the memory reader, owned by the test.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "player/module/module.h"
#include "player/module/xm_loader.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {

// The loaded module, or null when the load failed (the partly built module is released).
// failure, when given, receives the reason.
ModulePtr LoadFixture(const std::vector<uint8_t>& bytes, LoadFailure* failure = nullptr);

// WriteXm followed by LoadFixture.
ModulePtr LoadSong(const XmSong& song, LoadFailure* failure = nullptr);

}  // namespace qor
