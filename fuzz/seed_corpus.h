// The fuzzers' starting inputs: the seed songs' bytes, cut at telling places, with flipped
// bits, and with size fields overwritten by extreme values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor::fuzz {

struct CorpusEntry {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<CorpusEntry> SeedCorpus();

}  // namespace qor::fuzz
