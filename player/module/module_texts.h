// The texts tools and the library give about a loaded module: where a cut file ends, and the
// file's stored texts in UTF-8.
#pragma once

#include <string>

#include "player/module/xm_loader.h"

namespace qor {

// Where the file ends early, for messages: "in pattern 3 (numbered from 0) of 17: ...",
// "in instrument 5 of 10: ...".
std::string DescribeCut(const LoadReport& report);

// A text of the file (Latin-1, as stored) in UTF-8, control characters (C0, DEL and C1,
// 0x80 to 0x9F, which a terminal would obey) shown as '?'.
std::string StoredTextAsUtf8(const std::string& stored);

}  // namespace qor
