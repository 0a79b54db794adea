#include "fuzz/render_harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "player/module/xm_loader.h"
#include "player/output/render_block.h"

namespace qor::fuzz {

namespace {

constexpr size_t MixAlignment = 16;
constexpr size_t MixFloats = static_cast<size_t>(RingFrames) * 2;

// A mixed value that is not a finite number means the mixer computed garbage; the 16-bit
// conversion would hide it, so it stops the run here.
void CheckBlockFinite(const float* block, int blockIndex) {
    for (int i = 0; i < BlockFloats; ++i) {
        if (std::isfinite(block[i])) continue;
        std::fprintf(stderr, "render harness: block %d float %d is %f\n", blockIndex, i,
                     static_cast<double>(block[i]));
        std::abort();
    }
}

}  // namespace

RenderHarness::RenderHarness() {
    player_.ring = new int16_t[static_cast<size_t>(RingFrames) * 2]();
    const size_t bytes = MixFloats * sizeof(float) + MixAlignment;
    player_.mixAllocation = ::operator new(bytes);
    std::memset(player_.mixAllocation, 0, bytes);
    const uintptr_t start = reinterpret_cast<uintptr_t>(player_.mixAllocation);
    const uintptr_t aligned = (start + MixAlignment - 1) & ~uintptr_t{MixAlignment - 1};
    player_.mixArea = reinterpret_cast<float*>(aligned);
}

RenderHarness::~RenderHarness() {
    delete[] player_.ring;
    ::operator delete(player_.mixAllocation);
}

bool RenderHarness::LoadAndRender(const uint8_t* data, size_t size, int blocks) {
    ActiveReader& reader = player_.reader;
    reader = ActiveReader{MemoryReader, {}};
    reader.state.sourceSize = static_cast<int32_t>(size);
    reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(data));
    Module* module = new Module{};
    const bool loaded = LoadModule(*module, reader);
    reader.operations.close(reader.state);
    if (loaded) Render(*module, blocks);
    ReleaseModule(module);
    return loaded;
}

void RenderHarness::Render(Module& module, int blocks) {
    ResetPlaybackState(module, player_.sequencer);
    player_.renderModule = &module;
    player_.writeBlock = 0;
    for (int i = 0; i < blocks; ++i) {
        const int block = player_.writeBlock;
        RenderBlock(player_);
        CheckBlockFinite(player_.mixArea + static_cast<size_t>(block) * BlockFloats, block);
    }
    player_.renderModule = nullptr;
}

}  // namespace qor::fuzz
