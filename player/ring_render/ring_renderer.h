// The one set-up of an offline render on the block path: a Player record with its ring and
// float mix area, allocated with the renderer and freed with it, each module rendered from
// the start of its play.
#pragma once

#include <cstdint>
#include <memory>

#include "player/module/module.h"
#include "player/ring_render/player_state.h"

namespace qor {

class RingRenderer {
public:
    RingRenderer();
    ~RingRenderer();
    RingRenderer(const RingRenderer&) = delete;
    RingRenderer& operator=(const RingRenderer&) = delete;

    // False when the ring or the mix area could not be allocated: nothing may render then.
    bool Ready() const;
    // Resets the module's play to its start; the next block rendered is ring block 0. The
    // module is not owned and must outlive the blocks rendered from it.
    void Start(Module& module);
    // Renders the next ring block and gives its index.
    int RenderNext();
    const int16_t* Samples(int block) const;
    const float* Floats(int block) const;
    Player& State() { return *player_; }

private:
    std::unique_ptr<Player> player_ = std::make_unique<Player>();
    bool ready_ = false;
};

}  // namespace qor
