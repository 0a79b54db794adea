/*
 * Renders one ring block at a time and first records, under index writeBlock, the position and
 * note a display needs once that block is heard. Rendering then takes the list path while a list
 * is active and goes straight to RenderBlock otherwise.
 */
#include "player/output/ring_writer.h"

#include "player/output/render_block.h"
#include "player/output/song_blocks.h"

namespace qor {

uint32_t PackPlayPosition(PlayPosition position) {
    // The order position takes the high 16 bits and the row the low 16: order 3, row 20 packs to
    // 0x00030014. Values outside 0..65535 do not survive the round trip.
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
    // A negative nextOrder or nextRow leaves the current value standing.
    return {module.nextOrder >= 0 ? module.nextOrder : module.orderPosition,
            module.nextRow >= 0 ? module.nextRow : module.row};
}

void RenderRingBlock(Player& player) {
    // Must be taken before rendering, which moves both the module's position and writeBlock on.
    const uint32_t start = PackPlayPosition(NextFramePosition(*player.renderModule));
    player.blockStartPositions[player.writeBlock].store(start, std::memory_order_relaxed);
    if (player.songs.active) {
        RenderListBlock(player);
        return;
    }
    NoteBlockStart(player, 0, 0, 0);
    RenderBlock(player);
}

int SoundingVoices(const SequencerState& state) {
    int sounding = 0;
    for (const Voice& voice : state.voices) sounding += voice.sample != nullptr;
    return sounding;
}

void NoteBlockStart(Player& player, uint32_t tag, uint64_t songFrame, uint32_t passesEnded) {
    const Module& module = *player.renderModule;
    BlockNote& note = player.blockNotes[player.writeBlock];
    constexpr auto order = std::memory_order_relaxed;
    note.tag.store(tag, order);
    note.songFrame.store(songFrame, order);
    note.passesEnded.store(passesEnded, order);
    note.speed.store(static_cast<uint32_t>(module.speed), order);
    // 882 samples per tick give 110250 / 882 = 125; a tick length of 0 is noted as 0 instead of
    // dividing by it.
    note.bpm.store(module.samplesPerTick != 0 ? BpmTicks / module.samplesPerTick : 0, order);
    note.voices.store(static_cast<uint32_t>(SoundingVoices(player.sequencer)), order);
    note.switchFrame.store(BlockFrames, order);
    note.nextTag.store(tag, order);
}

PlayPosition BlockStartPosition(const Player& player, int block) {
    return UnpackPlayPosition(player.blockStartPositions[block].load(std::memory_order_relaxed));
}

}  // namespace qor
