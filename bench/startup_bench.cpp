// Start-up of playback: PlayModule on a module of about 1 MB, from memory and from a file,
// returns after loading it and rendering the first two seconds into the ring. The device
// is a stand-in that plays nothing, so the streaming thread finds no block to render.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "stream/play_module.h"
#include "tools/xmwriter/xm_writer.h"

namespace {

class SilentDevice : public qor::AudioDevice {
public:
    bool Open() override { return true; }
    void Play(const uint8_t*, uint32_t) override {}
    uint32_t BytesPlayed() override { return 0; }
    void Stop() override {}
    void Close() override {}
    void SetMuted(bool) override {}
    void SetPaused(bool) override {}
};

// 32 channels with a note on every channel on every other row; eight looped 16-bit
// samples of 64,000 frames make up most of the megabyte.
std::vector<uint8_t> MegabyteModule() {
    qor::XmSong song;
    song.channelCount = 32;
    for (int i = 0; i < 8; ++i) {
        qor::XmSample sample;
        sample.sixteenBit = true;
        sample.loop = qor::XmLoop::Forward;
        sample.loopStart = 1000;
        sample.loopLength = 63000;
        for (int k = 0; k < 64000; ++k)
            sample.frames.push_back(static_cast<int16_t>(12000 * std::sin(k * (0.01 + i * 0.003))));
        qor::XmInstrument instrument;
        instrument.samples.push_back(sample);
        song.instruments.push_back(instrument);
    }
    for (int p = 0; p < 8; ++p) {
        qor::XmPattern pattern;
        for (int row = 0; row < 64; row += 2)
            for (int channel = 0; channel < 32; ++channel)
                pattern.Put(row, channel,
                            qor::XmCell{static_cast<uint8_t>(25 + (row + channel + p) % 48),
                                        static_cast<uint8_t>(1 + (channel + p) % 8), 0x40, 0, 0});
        song.patterns.push_back(pattern);
        song.orders.push_back(static_cast<uint8_t>(p));
    }
    return qor::WriteXm(song);
}

const std::vector<uint8_t>& Module() {
    static const std::vector<uint8_t> bytes = MegabyteModule();
    return bytes;
}

void StartAndStop(benchmark::State& state, uintptr_t source, uintptr_t parameter, uint32_t flags) {
    SilentDevice device;
    qor::stream::StreamPlayer player{.device = &device};
    for (auto _ : state) {
        if (qor::stream::PlayModule(player, source, parameter, flags) == 0) {
            state.SkipWithError("the module did not start");
            break;
        }
        state.PauseTiming();
        qor::stream::PlayModule(player, 0, 0, 0);
        state.ResumeTiming();
    }
    state.counters["module_bytes"] = static_cast<double>(Module().size());
}

void BM_StartFromMemory(benchmark::State& state) {
    StartAndStop(state, reinterpret_cast<uintptr_t>(Module().data()), Module().size(),
                 qor::SourceMemory);
}
BENCHMARK(BM_StartFromMemory)->Unit(benchmark::kMillisecond);

void BM_StartFromFile(benchmark::State& state) {
    const std::string path = "/tmp/qor-startup-" + std::to_string(::getpid()) + ".xm";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(Module().data()),
               static_cast<std::streamsize>(Module().size()));
    StartAndStop(state, reinterpret_cast<uintptr_t>(path.c_str()), 0, qor::SourceFile);
    std::remove(path.c_str());
}
BENCHMARK(BM_StartFromFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
