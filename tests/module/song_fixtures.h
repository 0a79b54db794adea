// Small songs for the loader's tests, and loading with the loader's report.
#pragma once

#include <cstring>
#include <vector>

#include "player/module/memory_reader.h"
#include "tests/support/module_fixture.h"

namespace qor {

// Four channels, one order entry, one empty 64-row pattern, no instruments.
inline XmSong EmptySong() {
    XmSong song;
    song.orders = {0};
    song.patterns.resize(1);
    return song;
}

// EmptySong with one instrument holding the given samples, all notes on sample 0.
inline XmSong SongWithSamples(std::vector<XmSample> samples) {
    XmSong song = EmptySong();
    XmInstrument instrument;
    instrument.samples = std::move(samples);
    instrument.sampleMap = UniformSampleMap(0);
    song.instruments.push_back(instrument);
    return song;
}

// `count` empty patterns of 65535 rows at 32 channels, each taking 10.5 MB once loaded.
inline XmSong DeclaringLongPatterns(int count) {
    XmSong song = EmptySong();
    song.channelCount = 32;
    for (int p = 0; p < count; ++p) {
        XmPattern pattern;
        pattern.rowCount = 65535;
        pattern.rawData = std::vector<uint8_t>{};
        song.patterns.push_back(pattern);
    }
    return song;
}

inline ActiveReader MemoryReaderOver(const std::vector<uint8_t>& bytes) {
    ActiveReader reader{MemoryReader, {}};
    reader.state.sourceSize = static_cast<int32_t>(bytes.size());
    reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(bytes.data()));
    return reader;
}

// Loads without releasing on failure, so that tests can look at a partly built module.
struct LoadAttempt {
    ModulePtr module{new Module{}};
    bool loaded = false;
    LoadReport report;
};

inline LoadAttempt AttemptLoad(const std::vector<uint8_t>& bytes) {
    LoadAttempt attempt;
    ActiveReader reader = MemoryReaderOver(bytes);
    attempt.loaded = LoadModuleWithReport(*attempt.module, reader, attempt.report);
    return attempt;
}

inline std::vector<int16_t> Frames(const Sample& sample, uint32_t count) {
    return std::vector<int16_t>(sample.data, sample.data + count);
}

// Little-endian stores into written bytes, for fixtures that need a value the writer's
// records do not express.
inline void Poke16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}
inline void Poke32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    Poke16(bytes, offset, static_cast<uint16_t>(value));
    Poke16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

}  // namespace qor
