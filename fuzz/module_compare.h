// Comparing two loaded modules field by field: the same bytes read through two readers
// must give the same module.
#pragma once

#include <string>

#include "player/module/module.h"

namespace qor::fuzz {

// Empty when the modules hold the same song (header, order table, pattern cells,
// instruments, samples and their frames), else the first difference.
std::string FindModuleDifference(const Module& a, const Module& b);

}  // namespace qor::fuzz
