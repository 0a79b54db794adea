/*
 * Runs the detached thread that refills the ring behind the device's play position. Each pass
 * turns the device's byte count into a 64-bit total and that into the block being played, then
 * renders up to it; only then is the stop request read. Starting and ending meet in aliveCount,
 * raised before the thread exists and lowered as its last step.
 */
#include "stream/stream_thread.h"

#include <chrono>
#include <functional>
#include <system_error>
#include <thread>

#include "stream/ring_blocks.h"

namespace qor::stream {
namespace {

constexpr auto PollInterval = std::chrono::milliseconds(2);

// Renders every block from writeBlock up to, not including, playing, sleeping before each
// comparison.
void CatchUp(StreamPlayer& player, int playing) {
    for (;;) {
        std::this_thread::sleep_for(PollInterval);
        if (player.writeBlock == playing) return;
        RenderRingBlock(player);
    }
}

void StreamThread(StreamPlayer& player) {
    PlayedBytes played;
    do {
        CatchUp(player, PlayingBlock(played.Advance(player.device->BytesPlayed())));
    } while (player.stopRequest.load() == 0);
    player.aliveCount.fetch_sub(1);
}

}  // namespace

uint64_t PlayedBytes::Advance(uint32_t count) {
    // Unsigned subtraction carries over a wrap: from 0xFFFFFFF0 to 0x10 it adds 32.
    total += static_cast<uint32_t>(count - lastCount);
    lastCount = count;
    return total;
}

int PlayingBlock(uint64_t bytesPlayed) {
    // At 4 bytes a stereo frame, 3,536 bytes give block 1 and 353,600 give block 0 again.
    return static_cast<int>((bytesPlayed / 4) % RingFrames / BlockFrames);
}

bool StartStreamThread(StreamPlayer& player) {
    player.aliveCount.fetch_add(1);
    try {
        std::thread(StreamThread, std::ref(player)).detach();
    } catch (const std::system_error&) {
        player.aliveCount.fetch_sub(1);
        return false;
    }
    return true;
}

void EndStreamThread(StreamPlayer& player) {
    player.stopRequest.fetch_add(1);
    do {
        std::this_thread::sleep_for(PollInterval);
    } while (player.aliveCount.load() != 0);
}

}  // namespace qor::stream
