// One ring block: the tick sequencer and the mixer fill the block's floats, tick by tick,
// and the floats become 16-bit samples.
#include "player/ring_render/render_block.h"

#include <algorithm>
#include <cstring>

#include "player/mixer/mixer.h"
#include "player/output/sample_conversion.h"
#include "player/sequencer/tick_driver.h"

namespace qor {

namespace {

// Mixes the block's frames; a tick that runs out is followed by the next one, whose length
// is read after AdvanceTick has processed it, so that a tempo change lasts from its own tick.
// Every tick started is shown to the song-end detector when there is one.
void MixBlock(Player& player, float* block) {
    Module& module = *player.renderModule;
    uint32_t left = module.tickSamplesLeft;
    uint32_t done = 0;
    while (done < BlockFrames) {
        if (left == 0) {
            left = StartTick(module, player.sequencer);
            if (player.songEnd != nullptr) player.songEnd->OnTick(module, left);
        }
        const uint32_t chunk = std::min<uint32_t>(left, BlockFrames - done);
        MixDrivenVoices(player.sequencer.voices, DrivenVoices(player.sequencer), block + 2 * done,
                        chunk);
        done += chunk;
        left -= chunk;
    }
    module.tickSamplesLeft = left;
}

}  // namespace

void RenderBlock(Player& player) {
    const int32_t block = player.writeBlock;
    float* floats = player.mixArea + static_cast<size_t>(block) * BlockFloats;
    std::memset(floats, 0, BlockFloats * sizeof(float));
    MixBlock(player, floats);
    ConvertBlock(floats, player.ring + static_cast<size_t>(block) * BlockFloats);
    player.writeBlock = block + 1 == RingBlocks ? 0 : block + 1;
}

}  // namespace qor
