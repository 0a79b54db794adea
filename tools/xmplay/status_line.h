// The one-line status xmplay shows on a terminal.
#pragma once

#include <string>

#include "player/output/heard_status.h"

namespace qor {

// "\r  m:ss.t  order O/L  row R" for what is heard now, padded so that a shorter line
// overwrites a longer one. songLength is the module's order count.
std::string FormatStatus(const HeardStatus& status, int songLength);

}  // namespace qor
