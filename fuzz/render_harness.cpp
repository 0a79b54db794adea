#include "fuzz/render_harness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "fuzz/load_bytes.h"
#include "player/output/output_buffers.h"
#include "player/output/render_block.h"

namespace qor::fuzz {

namespace {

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
    if (!AllocateRing(player_) || !AllocateMixArea(player_)) std::abort();
}

RenderHarness::~RenderHarness() {
    FreeOutputBuffers(player_);
}

bool RenderHarness::LoadAndRender(const uint8_t* data, size_t size, int blocks) {
    Module* module = LoadBytes(player_.reader, data, size);
    if (module == nullptr) return false;
    Render(*module, blocks);
    ReleaseModule(module);
    return true;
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
