// One player with its output ring and float mix area, allocated once, that loads fuzzed
// bytes through the memory reader and renders the module for a bounded number of blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "player/module/source_reader.h"
#include "player/ring_render/ring_renderer.h"

namespace qor::fuzz {

// Blocks rendered per module: three seconds, or QOR_FUZZ_RENDER_BLOCKS when it is set (to
// replay a corpus with long renders).
constexpr int DefaultRenderedBlocks = 150;

class RenderHarness {
public:
    RenderHarness();

    // Loads the bytes; when they load, renders the blocks from the song's start. The module
    // is released either way. True when the bytes loaded.
    bool LoadAndRender(const uint8_t* data, size_t size);

private:
    void Render(Module& module);

    ActiveReader reader_{};
    RingRenderer renderer_;
    int blocks_ = DefaultRenderedBlocks;
};

}  // namespace qor::fuzz
