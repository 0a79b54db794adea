/*
 * Owns a Player's buffers and renders a module into them block by block: Start comes before
 * RenderNext, and a block's samples last until the ring wraps round to it.
 */
#include "player/ring_render/ring_renderer.h"

#include <cstddef>

#include "player/ring_render/output_buffers.h"
#include "player/ring_render/render_block.h"

namespace qor {

// player_ is declared before ready_, so the record exists when the buffers are allocated.
RingRenderer::RingRenderer() : ready_(AllocateRing(*player_) && AllocateMixArea(*player_)) {}

RingRenderer::~RingRenderer() {
    FreeOutputBuffers(*player_);
}

bool RingRenderer::Ready() const {
    return ready_;
}

void RingRenderer::Start(Module& module) {
    ResetPlaybackState(module, player_->sequencer);
    player_->renderModule = &module;
    player_->writeBlock = 0;
}

int RingRenderer::RenderNext() {
    // Kept first, because RenderBlock moves writeBlock on.
    const int block = player_->writeBlock;
    RenderBlock(*player_);
    return block;
}

const int16_t* RingRenderer::Samples(int block) const {
    return player_->ring + static_cast<size_t>(block) * BlockFloats;
}

const float* RingRenderer::Floats(int block) const {
    return player_->mixArea + static_cast<size_t>(block) * BlockFloats;
}

}  // namespace qor
