// The module player's reader over a resource of the running program (resources.h), on the
// platform side of the player's reader interface.
#pragma once

#include "player/module/source_reader.h"

namespace qor {

// Opens the resource of type RCDATA numbered by the source in the ResourceTable whose address
// sourceHandle holds; a missing table or resource is a source of no bytes.
extern const SourceReader ResourceReader;

}  // namespace qor
