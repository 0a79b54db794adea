// Valid modules that together use every feature the player has, written with the XM writer:
// the seeds the fuzzers start from.
#pragma once

#include <string>
#include <vector>

#include "tools/xmwriter/xm_writer.h"

namespace qor::fuzz {

struct SeedSong {
    std::string name;
    XmSong song;
};

std::vector<SeedSong> SeedSongs();

}  // namespace qor::fuzz
