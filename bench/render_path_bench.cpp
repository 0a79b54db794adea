// Rendering a module block by block through the player's ring path (RenderBlock) and through
// the library's public call (qorxm_render), in one process, so that the two can be compared
// run for run. The module: QOR_RENDER_BENCH_MODULE, or the theme song.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "player/module/memory_reader.h"
#include "player/module/xm_loader.h"
#include "player/ring_render/ring_renderer.h"
#include "qorxm.h"

namespace {

// Both benchmarks render this many blocks in an iteration, so their times per iteration compare
// directly.
constexpr int BlocksPerIteration = 100;

// The variable replaces the built-in path as soon as it is set, even to a path that does not open.
// A file that cannot be opened gives an empty vector here, not an error; what each benchmark
// checks is whether the load succeeds.
std::vector<uint8_t> ModuleBytes() {
    const char* path = std::getenv("QOR_RENDER_BENCH_MODULE");
    std::ifstream file(path != nullptr ? path : QOR_THEME_SONG, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void BM_RingBlocks(benchmark::State& state) {
    const std::vector<uint8_t> bytes = ModuleBytes();
    qor::ModulePtr module(new qor::Module{});
    qor::ActiveReader reader{qor::MemoryReader, {}};
    // The reader gets its source in two parts: the length through its state, the address as an
    // integer through open.
    reader.state.sourceSize = static_cast<int32_t>(bytes.size());
    reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(bytes.data()));
    if (!qor::LoadModule(*module, reader)) {
        state.SkipWithError("the module does not load");
        return;
    }
    qor::RingRenderer renderer;
    if (!renderer.Ready()) return;
    renderer.Start(*module);
    for (auto _ : state) {
        for (int i = 0; i < BlocksPerIteration; ++i) {
            const int block = renderer.RenderNext();
            // RenderNext returns the index of the block it filled. Touching a sample only when
            // index 0 comes round keeps the output observable to the compiler at next to no cost.
            if (block == 0) benchmark::DoNotOptimize(renderer.Samples(0)[0]);
        }
    }
    // Items are frames, so the reported rate is frames rendered per second.
    state.SetItemsProcessed(state.iterations() * BlocksPerIteration * qor::BlockFrames);
}

void BM_PublicRender(benchmark::State& state) {
    const std::vector<uint8_t> bytes = ModuleBytes();
    qorxm_player* player = nullptr;
    if (qorxm_load_memory(bytes.data(), bytes.size(), 0, &player, nullptr) != QORXM_OK) {
        state.SkipWithError("the module does not load");
        return;
    }
    // Two values per frame, left and right interleaved.
    std::vector<int16_t> frames(2 * qor::BlockFrames);
    for (auto _ : state) {
        for (int i = 0; i < BlocksPerIteration; ++i) {
            qorxm_render(player, frames.data(), qor::BlockFrames);
            benchmark::DoNotOptimize(frames[0]);
        }
    }
    state.SetItemsProcessed(state.iterations() * BlocksPerIteration * qor::BlockFrames);
    qorxm_free(player);
}

}  // namespace

BENCHMARK(BM_RingBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PublicRender)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
