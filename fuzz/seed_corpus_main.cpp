// seed_corpus MODULE_DIR SONG_DIR KEY_DIR: writes the seed inputs of the module fuzzers into
// MODULE_DIR, those of the song fuzzer into SONG_DIR and those of the key decoder's into
// KEY_DIR, one file each.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/seed_corpus.h"

namespace {

bool WriteAll(const char* where, const std::vector<qor::fuzz::CorpusEntry>& entries) {
    const std::filesystem::path directory = where;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "seed_corpus: %s: %s\n", where, error.message().c_str());
        return false;
    }
    for (const qor::fuzz::CorpusEntry& entry : entries) {
        const std::filesystem::path path = directory / entry.name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(entry.bytes.data()),
                  static_cast<std::streamsize>(entry.bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "seed_corpus: %s: cannot write\n", path.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: seed_corpus MODULE_DIR SONG_DIR KEY_DIR\n", stderr);
        return 2;
    }
    return WriteAll(argv[1], qor::fuzz::SeedCorpus()) &&
                   WriteAll(argv[2], qor::fuzz::SongSeeds()) &&
                   WriteAll(argv[3], qor::fuzz::KeySeeds())
               ? 0
               : 1;
}
