// How long the loader takes over files that claim far more than they hold, or that end
// early: each must be refused or loaded in a moment, without allocating what it claims.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "player/module/memory_reader.h"
#include "player/module/xm_loader.h"
#include "tools/xmwriter/xm_writer.h"

namespace {

// Every iteration opens a new reader and loads into a new Module, so no state carries over from
// one load to the next. The reader gets the address of the bytes as a plain integer, so the vector
// must outlive the loop. The callers pass temporaries, which live until this call returns, and
// they are built before timing starts.
void LoadBytes(benchmark::State& state, const std::vector<uint8_t>& bytes, bool expectLoaded) {
    for (auto _ : state) {
        qor::ActiveReader reader{qor::MemoryReader, {}};
        reader.state.sourceSize = static_cast<int32_t>(bytes.size());
        reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(bytes.data()));
        const qor::ModulePtr module(new qor::Module{});
        const bool loaded = qor::LoadModule(*module, reader);
        // An unexpected result marks the run as failed, so a loader that begins to refuse or
        // accept the file cannot pass for a faster one.
        if (loaded != expectLoaded) state.SkipWithError("unexpected load result");
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

qor::XmSong OnePatternSong() {
    qor::XmSong song;
    song.orders = {0};
    song.patterns.resize(1);
    return song;
}

// Stored patterns of 65535 rows at 32 channels without data: 10 MB each.
qor::XmSong LongEmptyPatterns(int count) {
    qor::XmSong song = OnePatternSong();
    song.channelCount = 32;
    song.patterns.clear();
    for (int p = 0; p < count; ++p) {
        qor::XmPattern pattern;
        // At five bytes a cell, 65535 rows * 32 channels * 5 = 10,485,600 bytes once unpacked,
        // claimed by a pattern with no packed data.
        pattern.rowCount = 65535;
        pattern.rawData = std::vector<uint8_t>{};
        song.patterns.push_back(pattern);
    }
    return song;
}

qor::XmSong SampleClaiming(uint32_t bytes, int samples) {
    qor::XmSong song = OnePatternSong();
    qor::XmInstrument instrument;
    for (int j = 0; j < samples; ++j) {
        qor::XmSample sample;
        sample.sixteenBit = true;
        // Three 16-bit frames are 6 bytes of real data, whatever length the header claims.
        sample.frames = {1, 2, 3};
        sample.lengthBytesOverride = bytes;
        instrument.samples.push_back(sample);
    }
    instrument.sampleMap = qor::UniformSampleMap(0);
    song.instruments.push_back(instrument);
    return song;
}

// A module with 16 instruments of one 64 KB sample each, cut in half.
std::vector<uint8_t> CutModule() {
    qor::XmSong song = OnePatternSong();
    for (int i = 0; i < 16; ++i) {
        qor::XmSample sample;
        sample.sixteenBit = true;
        sample.frames.assign(32768, 100);
        qor::XmInstrument instrument;
        instrument.samples.push_back(sample);
        instrument.sampleMap = qor::UniformSampleMap(0);
        song.instruments.push_back(instrument);
    }
    std::vector<uint8_t> bytes = qor::WriteXm(song);
    // The samples hold 16 * 65536 bytes, nearly the whole file, so the cut leaves about half of
    // the sample data. The load is still expected to succeed.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

void BM_RefuseLongEmptyPatternsPastTheLimit(benchmark::State& state) {
    // 31 patterns come to about 325 MB unpacked and must be refused, while the 24 below, about 252
    // MB, must load. The loader's limit has to stay between the two.
    LoadBytes(state, qor::WriteXm(LongEmptyPatterns(31)), false);
}
BENCHMARK(BM_RefuseLongEmptyPatternsPastTheLimit)->Unit(benchmark::kMillisecond);

void BM_LoadLongEmptyPatternsUnderTheLimit(benchmark::State& state) {
    LoadBytes(state, qor::WriteXm(LongEmptyPatterns(24)), true);
}
BENCHMARK(BM_LoadLongEmptyPatternsUnderTheLimit)->Unit(benchmark::kMillisecond);

void BM_RefuseSixteenSamplesOf4Gigabytes(benchmark::State& state) {
    // The claims add up to almost 64 GB, a total that no longer fits in 32 bits.
    LoadBytes(state, qor::WriteXm(SampleClaiming(0xFFFFFFFF, 16)), false);
}
BENCHMARK(BM_RefuseSixteenSamplesOf4Gigabytes)->Unit(benchmark::kMicrosecond);

void BM_LoadSampleClaiming200MegabytesHoldingThreeFrames(benchmark::State& state) {
    LoadBytes(state, qor::WriteXm(SampleClaiming(200u << 20, 1)), true);
}
BENCHMARK(BM_LoadSampleClaiming200MegabytesHoldingThreeFrames)->Unit(benchmark::kMicrosecond);

void BM_LoadClaiming65535PatternsAndInstrumentsStoringNone(benchmark::State& state) {
    qor::XmSong song = OnePatternSong();
    song.channelCount = 32;
    // The order list still names pattern 0, although no pattern is stored.
    song.patterns.clear();
    song.patternCountOverride = 65535;
    song.instrumentCountOverride = 65535;
    LoadBytes(state, qor::WriteXm(song), true);
}
BENCHMARK(BM_LoadClaiming65535PatternsAndInstrumentsStoringNone)->Unit(benchmark::kMillisecond);

void BM_LoadModuleCutInHalf(benchmark::State& state) {
    LoadBytes(state, CutModule(), true);
}
BENCHMARK(BM_LoadModuleCutInHalf)->Unit(benchmark::kMicrosecond);

}  // namespace
