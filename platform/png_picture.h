// A canvas written as a PNG file.
#pragma once

#include <string>

#include "platform/canvas.h"

namespace qor {

// Writes canvas (opaque, as it shows) to path through a temporary file beside it, which takes
// path's name only when complete: a failed write leaves an existing file as it was. False,
// with the reason, when it cannot be written.
bool WritePngPicture(const std::string& path, const Canvas& canvas, std::string& reason);

}  // namespace qor
