/*
 * Builds three lists of named byte strings, which the seed_corpus program writes out as one file
 * per entry. SeedCorpus passes each seed song through the XM writer and hands the bytes to
 * AddVariants, which appends truncated, bit-flipped and overwritten copies; a few special modules
 * go in unchanged. One generator with a fixed seed is shared across the songs, so runs repeat, but
 * a change in the draws for one song alters the random variants of the songs after it.
 */
#include "fuzz/seed_corpus.h"

#include <algorithm>
#include <random>

#include "fuzz/seed_songs.h"
#include "tests/support/hostile_songs.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor::fuzz {

namespace {

constexpr int FlipVariants = 12;
constexpr int ExtremeVariants = 12;
constexpr int SongSeedCount = 24;
constexpr size_t SongSeedBytes = 6000;

// Cuts inside the signature, at the header size, inside the order table, right after the
// module header, and at fractions of the file (inside patterns, instruments and samples).
std::vector<size_t> CutPoints(size_t size) {
    // For 1000 bytes the eighths run 125, 250 and so on to 875, and the last cut is 999, which
    // makes 18 points with the fixed ones. Cut 0 gives an empty file.
    std::vector<size_t> points = {0, 3, 4, 60, 62, 70, 80, 200, 336, 340};
    for (int eighth = 1; eighth < 8; ++eighth) points.push_back(size * eighth / 8);
    points.push_back(size - 1);
    std::sort(points.begin(), points.end());
    // The point is part of the entry's name, so a repeated one would give two entries the same
    // file. unique drops only neighbours, hence the sort before it.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    // For size 0 the size - 1 above wraps to the largest size_t; it goes here with all the others,
    // so empty input gets no cuts.
    std::erase_if(points, [size](size_t point) { return point >= size; });
    return points;
}

// The size is a divisor here, so bytes must not be empty. Two flips can hit the same bit and
// cancel out, so a variant may equal its source.
std::vector<uint8_t> FlipBits(std::vector<uint8_t> bytes, std::mt19937& random) {
    const int flips = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < flips; ++i) {
        const size_t at = random() % bytes.size();
        bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
    }
    return bytes;
}

// Overwrites one 16- or 32-bit little-endian field with a value at the edge of its range,
// the way a hostile file claims huge counts and sizes.
std::vector<uint8_t> WriteExtreme(std::vector<uint8_t> bytes, std::mt19937& random) {
    static const uint32_t values[] = {0,          1,          0x7F,       0x80,
                                      0xFF,       0x7FFF,     0x8000,     0xFFFF,
                                      0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x10000000};
    const uint32_t value = values[random() % std::size(values)];
    // Width 2 keeps only the low half of the value: 0x7FFFFFFF is written as 0xFFFF and 0x80000000
    // as 0.
    const size_t width = random() % 2 == 0 ? 2 : 4;
    if (bytes.size() < width) return bytes;
    // The + 1 lets the field end on the last byte: 10 bytes and width 4 give offsets 0 to 6.
    const size_t at = random() % (bytes.size() - width + 1);
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

void AddVariants(const std::string& name, const std::vector<uint8_t>& bytes, std::mt19937& random,
                 std::vector<CorpusEntry>& corpus) {
    for (size_t point : CutPoints(bytes.size()))
        corpus.push_back({name + ".cut-" + std::to_string(point) + ".xm",
                          std::vector<uint8_t>(bytes.begin(), bytes.begin() + point)});
    for (int i = 0; i < FlipVariants; ++i)
        corpus.push_back({name + ".flip-" + std::to_string(i) + ".xm", FlipBits(bytes, random)});
    for (int i = 0; i < ExtremeVariants; ++i)
        corpus.push_back(
            {name + ".extreme-" + std::to_string(i) + ".xm", WriteExtreme(bytes, random)});
}

}  // namespace

std::vector<CorpusEntry> SeedCorpus() {
    std::mt19937 random(20240611);
    std::vector<CorpusEntry> corpus;
    for (const SeedSong& seed : SeedSongs()) {
        std::vector<uint8_t> bytes = WriteXm(seed.song);
        corpus.push_back({seed.name + ".xm", bytes});
        AddVariants(seed.name, bytes, random, corpus);
    }
    // Passes that take long to measure or never end in reasonable time, as they are.
    corpus.push_back({"slowest-speed.xm", WriteXm(SlowestSpeedSong())});
    corpus.push_back({"delay-on-every-row.xm", WriteXm(DelayOnEveryRowSong())});
    corpus.push_back({"past-the-measured-limit.xm", WriteXm(PastTheMeasuredLimitSong())});
    corpus.push_back({"cut-header.xm", CutHeaderModule()});
    return corpus;
}

std::vector<CorpusEntry> KeySeeds() {
    // The twenty digits in the fourth entry form a number too large for a signed 64-bit integer.
    const std::string sequences[] = {
        " pmnbhq\x03\x1a",
        "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOC\x1bOD",
        "\x1b[1;5C\x1b[5~\x1b\x1b[D\x1bq",
        "\x1b[" + std::string(20, '1') + "Cp",
        "\x1b[12\x03\x1bO\x1b[A",
    };
    std::vector<CorpusEntry> seeds;
    for (const std::string& bytes : sequences)
        seeds.push_back({"keys-" + std::to_string(seeds.size()), {bytes.begin(), bytes.end()}});
    return seeds;
}

std::vector<CorpusEntry> SongSeeds() {
    std::mt19937 random(7);
    std::vector<CorpusEntry> seeds;
    for (int i = 0; i < SongSeedCount; ++i) {
        // Sizes grow in steps of 250 bytes, from 250 to 6000; multiplying before dividing keeps
        // the steps exact.
        std::vector<uint8_t> bytes(SongSeedBytes * (i + 1) / SongSeedCount);
        for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
        seeds.push_back({"random-" + std::to_string(i), bytes});
    }
    return seeds;
}

}  // namespace qor::fuzz
