// A player rendering a writer-built song block by block through RenderBlock, with its ring
// and mix area allocated and freed with it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "player/output/output_buffers.h"
#include "player/output/player_state.h"
#include "player/output/render_block.h"
#include "tests/support/module_fixture.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {

struct RenderingPlayer {
    ModulePtr module;
    std::unique_ptr<Player> player = std::make_unique<Player>();

    explicit RenderingPlayer(const XmSong& song) : RenderingPlayer(WriteXm(song)) {}
    explicit RenderingPlayer(const std::vector<uint8_t>& bytes) : module(LoadFixture(bytes)) {
        if (module == nullptr) {
            ADD_FAILURE() << "the fixture does not load";
            return;
        }
        EXPECT_TRUE(AllocateRing(*player));
        EXPECT_TRUE(AllocateMixArea(*player));
        ResetPlaybackState(*module, player->sequencer);
        player->renderModule = module.get();
    }
    ~RenderingPlayer() { FreeOutputBuffers(*player); }
    RenderingPlayer(const RenderingPlayer&) = delete;
    RenderingPlayer& operator=(const RenderingPlayer&) = delete;

    // Ring block `block` as the last render left it.
    const int16_t* Block(int block) const { return player->ring + block * BlockFloats; }

    // Renders `count` blocks and gives them one after the other.
    std::vector<int16_t> Blocks(int count) {
        std::vector<int16_t> samples;
        for (int i = 0; i < count; ++i) {
            const int block = player->writeBlock;
            RenderBlock(*player);
            samples.insert(samples.end(), Block(block), Block(block) + BlockFloats);
        }
        return samples;
    }
};

}  // namespace qor
