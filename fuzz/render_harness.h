// One player with its output ring and float mix area, allocated once, that loads fuzzed
// bytes through the memory reader and renders the module for a bounded number of blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "player/output/player_state.h"

namespace qor::fuzz {

class RenderHarness {
public:
    RenderHarness();
    ~RenderHarness();
    RenderHarness(const RenderHarness&) = delete;
    RenderHarness& operator=(const RenderHarness&) = delete;

    // Loads the bytes; when they load, renders `blocks` ring blocks from the song's start.
    // The module is released either way. True when the bytes loaded.
    bool LoadAndRender(const uint8_t* data, size_t size, int blocks);

private:
    void Render(Module& module, int blocks);

    Player player_;
};

}  // namespace qor::fuzz
