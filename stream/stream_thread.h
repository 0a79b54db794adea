// The streaming thread: polls the device's play position and renders again every ring block
// the device has finished with, never the block being played.
#pragma once

#include <cstdint>

#include "stream/stream_player.h"

namespace qor::stream {

// Extends the device's 32-bit count of bytes played to 64 bits. Counts are read far more
// often than every 2^32 bytes (6.7 hours), so the difference between two readings is
// always the true advance, and the ring position derived from the total stays continuous
// where the 32-bit count wraps.
struct PlayedBytes {
    uint32_t lastCount = 0;
    uint64_t total = 0;

    uint64_t Advance(uint32_t count);
};

// The ring block (0..99) the device is playing after bytesPlayed bytes.
int PlayingBlock(uint64_t bytesPlayed);

// Counts the thread as alive, then creates it detached. False, with aliveCount restored,
// when no thread can be created. The thread ends when it has caught up after a stop request;
// decrementing aliveCount is its last access to the player.
bool StartStreamThread(StreamPlayer& player);

// Requests the thread's stop and returns once it has ended (at least one poll).
void EndStreamThread(StreamPlayer& player);

}  // namespace qor::stream
