// Songs and helpers for the playback tests: writer-built modules, an offline render of the
// same blocks the player streams, and a player on a hand-moved device.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/resources.h"
#include "player/output/play_position.h"
#include "player/output/ring_format.h"
#include "stream/play_module.h"
#include "stream/stream_player.h"
#include "tests/output/manual_device.h"
#include "tests/support/block_row_song.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {

// A song that sounds from its first frame on and changes every row: four channels of a
// looped sawtooth, two patterns with notes, volume changes and a vibrato. The default
// tempo (ticks per row) and BPM are the writer's unless given.
XmSong ToneSong(uint16_t bpm = 125, uint16_t tempo = 6);

// channelCount channels, every one playing a looped note from row 0 on; for measuring.
XmSong FullSong(uint16_t channelCount);

struct OfflineRender {
    std::vector<int16_t> samples;           // blockCount blocks, one after the other
    std::vector<PlayPosition> blockStarts;  // the position noted for each block
};

// The first blockCount blocks of the module, rendered by RenderBlock on a player of its
// own: the ring's blocks as PlayModule streams them, and the position at each block's start.
OfflineRender RenderOffline(const std::vector<uint8_t>& bytes, int blockCount);

// The bytes a device was given, read as 16-bit samples.
std::vector<int16_t> AsSamples(const std::vector<uint8_t>& bytes);

// Block `block` (0-based) of a run of blocks.
std::vector<int16_t> BlockOf(const int16_t* samples, int block);

// A stream player on a ManualDevice; whatever a test leaves playing is stopped afterwards.
class PlaybackTest : public ::testing::Test {
protected:
    void TearDown() override { stream::PlayModule(player, 0, 0, 0); }

    // Starts the bytes from memory.
    uint32_t StartMemory(const std::vector<uint8_t>& bytes) {
        return stream::PlayModule(player, reinterpret_cast<uintptr_t>(bytes.data()), bytes.size(),
                                  SourceMemory);
    }

    ManualDevice device;
    stream::StreamPlayer player{.device = &device, .findResource = &FindRcDataBytes};
};

}  // namespace qor
