/*
 * Keeps the ring filled behind the device: the thread turns the byte count played into a block
 * index and renders up to that block, until a stop is requested.
 */
#include "player/output/stream_thread.h"

#include <chrono>
#include <functional>
#include <system_error>
#include <thread>

#include "player/output/ring_writer.h"

namespace qor {
namespace {

constexpr auto PollInterval = std::chrono::milliseconds(2);

// Renders every block from writeBlock up to, not including, playing, sleeping before each
// comparison.
void CatchUp(Player& player, int playing) {
    for (;;) {
        std::this_thread::sleep_for(PollInterval);
        // Compared for equality because the ring wraps: from writeBlock 98 with block 2 playing,
        // blocks 98, 99, 0 and 1 are rendered.
        if (player.writeBlock == playing) return;
        RenderRingBlock(player);
    }
}

}  // namespace

uint64_t PlayedBytes::Advance(uint32_t count) {
    // Unsigned subtraction survives the wrap: from 4294967000 to 704 is an advance of 1000.
    total += static_cast<uint32_t>(count - lastCount);
    lastCount = count;
    return total;
}

int PlayingBlock(uint64_t bytesPlayed) {
    // Byte 357136 is frame 89284, which wraps to 884 and so to block 1.
    return static_cast<int>((bytesPlayed / 4) % RingFrames / BlockFrames);
}

void StreamThread(Player& player) {
    PlayedBytes played;
    do {
        CatchUp(player, PlayingBlock(played.Advance(player.outputDevice->BytesPlayed())));
    } while (player.stopRequest.load() == 0);
    player.aliveCount.fetch_sub(1);
}

bool StartStreamThread(Player& player) {
    // Counted before creation, so the thread's own decrement cannot come first.
    player.aliveCount.fetch_add(1);
    try {
        std::thread(StreamThread, std::ref(player)).detach();
    } catch (const std::system_error&) {
        player.aliveCount.fetch_sub(1);
        return false;
    }
    return true;
}

}  // namespace qor
