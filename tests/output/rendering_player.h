// A writer-built song rendered block by block through RenderBlock, on the block path's one
// set-up (RingRenderer).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/ring_render/player_state.h"
#include "player/ring_render/ring_renderer.h"
#include "tests/support/module_fixture.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {

struct RenderingPlayer {
    ModulePtr module;
    RingRenderer renderer;
    Player* player = &renderer.State();

    explicit RenderingPlayer(const XmSong& song) : RenderingPlayer(WriteXm(song)) {}
    explicit RenderingPlayer(const std::vector<uint8_t>& bytes) : module(LoadFixture(bytes)) {
        EXPECT_TRUE(renderer.Ready());
        if (module == nullptr) {
            ADD_FAILURE() << "the fixture does not load";
            return;
        }
        renderer.Start(*module);
    }

    // Ring block `block` as the last render left it.
    const int16_t* Block(int block) const { return renderer.Samples(block); }

    // Renders `count` blocks and gives them one after the other.
    std::vector<int16_t> Blocks(int count) {
        std::vector<int16_t> samples;
        for (int i = 0; i < count; ++i) {
            const int block = renderer.RenderNext();
            samples.insert(samples.end(), Block(block), Block(block) + BlockFloats);
        }
        return samples;
    }
};

}  // namespace qor
