// xmrender --info's forms of a module's facts: "key: value" lines, or one JSON object (always
// valid UTF-8, whatever bytes the file name holds), each ending in a newline.
#pragma once

#include <string>

#include "tools/xmrender/module_facts.h"

namespace qor {

std::string InfoText(const ModuleFacts& facts);

// file: the module's name as given (any bytes).
std::string InfoJson(const std::string& file, const ModuleFacts& facts);

}  // namespace qor
