// Whether a loaded module can be played at all. The loader takes whatever a file holds and
// bounds it; a player would then play silence for a file that holds no song, so the tools
// refuse it with what is missing or wrong.
#pragma once

#include <string>

#include "player/module/module.h"
#include "player/module/xm_loader.h"

namespace qor {

// Empty when the module can be played; else the reason: the file ends in its header, the
// header counts more patterns, instruments or channels than the format holds, no pattern
// holds anything, or the patterns hold notes but no instrument has a sample to sound.
std::string WhyUnplayable(const Module& module, const LoadReport& report);

// The loader's reason for a refusal, told as a cut file when the file ends in its header.
std::string DescribeRefusal(const LoadReport& report, const std::string& loaderReason);

}  // namespace qor
