// seed_corpus DIR: writes the fuzzers' seed inputs into DIR, one file each.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/seed_corpus.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: seed_corpus DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        std::fprintf(stderr, "seed_corpus: %s: %s\n", argv[1], error.message().c_str());
        return 1;
    }
    for (const qor::fuzz::CorpusEntry& entry : qor::fuzz::SeedCorpus()) {
        const std::filesystem::path path = directory / (entry.name + ".xm");
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(entry.bytes.data()),
                  static_cast<std::streamsize>(entry.bytes.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "seed_corpus: %s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
