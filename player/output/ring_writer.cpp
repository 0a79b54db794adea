#include "player/output/ring_writer.h"

#include "player/output/render_block.h"

namespace qor {

uint32_t PackPlayPosition(PlayPosition position) {
    return (static_cast<uint32_t>(position.orderPosition) << 16) |
           static_cast<uint16_t>(position.row);
}

PlayPosition UnpackPlayPosition(uint32_t packed) {
    return {static_cast<int32_t>(packed >> 16), static_cast<int32_t>(packed & 0xFFFF)};
}

PlayPosition NextFramePosition(const Module& module) {
    if (module.tickSamplesLeft != 0 || module.tick != 0) {
        return {module.orderPosition, module.row};
    }
    return {module.nextOrder >= 0 ? module.nextOrder : module.orderPosition,
            module.nextRow >= 0 ? module.nextRow : module.row};
}

void RenderRingBlock(Player& player) {
    const uint32_t start = PackPlayPosition(NextFramePosition(*player.renderModule));
    player.blockStartPositions[player.writeBlock].store(start, std::memory_order_relaxed);
    RenderBlock(player);
}

PlayPosition BlockStartPosition(const Player& player, int block) {
    return UnpackPlayPosition(player.blockStartPositions[block].load(std::memory_order_relaxed));
}

}  // namespace qor
