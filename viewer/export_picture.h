// --export FILE.png: the text saved as one picture, without a window, a lock or music.
#pragma once

#include "viewer/command_line.h"

namespace qor {

// Reads the text the options name (Qor.nFO from the current folder without FILE) in their
// encoding and writes its picture (DrawTextPicture) to options.exportPath. The exit code: 0,
// or 1 with the reason on the standard error stream.
int ExportTextPicture(const ViewerOptions& options);

}  // namespace qor
