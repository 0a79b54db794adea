// Writing one ring block with a note of where in the song it starts, so that a display can
// tell what is being heard while the writer works two seconds ahead.
#pragma once

#include <cstdint>

#include "player/output/player_state.h"

namespace qor {

struct PlayPosition {
    int32_t orderPosition;
    int32_t row;
};

uint32_t PackPlayPosition(PlayPosition position);
PlayPosition UnpackPlayPosition(uint32_t packed);

// The order position and row that the next rendered frame of the module belongs to: a
// tick that has frames left continues the current row; a tick still to start on tick 0
// begins the row a pending jump or the normal advance leads to.
PlayPosition NextFramePosition(const Module& module);

// Notes the position at which block writeBlock starts and the block's note, then renders it
// with RenderBlock, or from a list's songs while they play (RenderListBlock).
void RenderRingBlock(Player& player);

// Frames per tick times beats per minute: a tick lasts BpmTicks / bpm frames.
constexpr uint32_t BpmTicks = 110250;

// The voices of the pool that are sounding (that have a sample).
int SoundingVoices(const SequencerState& state);

// Fills block writeBlock's note: the song and where in it the block starts as given, the
// rest from the state the block's rendering starts in.
void NoteBlockStart(Player& player, uint32_t tag, uint64_t songFrame, uint32_t passesEnded);

// The position noted for a ring block (0..99) when it was last rendered.
PlayPosition BlockStartPosition(const Player& player, int block);

}  // namespace qor
