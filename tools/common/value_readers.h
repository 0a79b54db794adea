// Values the tools' command lines share: lists of pattern channels and times into a song.
#pragma once

#include <cstdint>
#include <string>

namespace qor {

// "1,3,5-8": pattern channels from 1 to 32, as trackers number them, into bit k - 1 of mask;
// false for anything else.
bool ReadChannelList(const std::string& text, uint32_t& mask);

// Seconds ("83.5") or minutes and seconds ("1:23.5"), not negative, at most 10,000,000 s;
// false for anything else.
bool ReadTimeSeconds(const std::string& text, double& seconds);

}  // namespace qor
