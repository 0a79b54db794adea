// One ring block: the tick sequencer and the mixer fill the block's floats, tick by tick,
// and the floats become 16-bit samples.
#include "player/output/render_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "player/mixer/mixer.h"
#include "player/sequencer/tick_driver.h"

namespace qor {

namespace {

// Mixes the block's frames; a tick that runs out is followed by the next one, whose length
// is read before AdvanceTick processes it.
void MixBlock(Player& player, float* block) {
    Module& module = *player.renderModule;
    uint32_t left = module.tickSamplesLeft;
    uint32_t done = 0;
    while (done < BlockFrames) {
        if (left == 0) {
            // A tick lasts at least one frame, or the block would never fill.
            left = std::max<uint32_t>(module.samplesPerTick, 1);
            AdvanceTick(module, player.sequencer);
        }
        const uint32_t chunk = std::min<uint32_t>(left, BlockFrames - done);
        MixVoices(player.sequencer.voices, block + 2 * done, chunk);
        done += chunk;
        left -= chunk;
    }
    module.tickSamplesLeft = left;
}

}  // namespace

int16_t ConvertSample(float value) {
    const float rounded = std::nearbyint(value);
    if (rounded >= 32767.0f) return 32767;
    if (rounded <= -32768.0f) return -32768;
    return static_cast<int16_t>(rounded);
}

void RenderBlock(Player& player) {
    const int32_t block = player.writeBlock;
    float* floats = player.mixArea + static_cast<size_t>(block) * BlockFloats;
    std::memset(floats, 0, BlockFloats * sizeof(float));
    MixBlock(player, floats);
    int16_t* samples = player.ring + static_cast<size_t>(block) * BlockFloats;
    for (int i = 0; i < BlockFloats; ++i) samples[i] = ConvertSample(floats[i]);
    player.writeBlock = block + 1 == RingBlocks ? 0 : block + 1;
}

}  // namespace qor
