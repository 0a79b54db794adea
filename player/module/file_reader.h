// The reader over a file given by its path.
#pragma once

#include "player/module/source_reader.h"

namespace qor {

// Opens the file whose path (a C string) the source addresses and reads it as the loader
// asks.
extern const SourceReader FileReader;

}  // namespace qor
