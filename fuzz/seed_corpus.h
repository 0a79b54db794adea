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

// For the module fuzzers: whole files.
std::vector<CorpusEntry> SeedCorpus();

// For the song fuzzer, whose input is read as settings, instruments and cells: random bytes
// long enough to fill instruments and several patterns.
std::vector<CorpusEntry> SongSeeds();

// For the key decoder's fuzzer: bytes a terminal sends, escape sequences whole and broken.
std::vector<CorpusEntry> KeySeeds();

}  // namespace qor::fuzz
