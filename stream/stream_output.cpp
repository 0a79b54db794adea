/*
 * Brings a player's output up and takes it down again. Callers open the device, allocate the ring
 * and set the song to render before StartOutput, which renders at once. Teardown runs the other
 * way, ending the thread before the device, ring and songs it works with go.
 */
#include "stream/stream_output.h"

#include <new>
#include <utility>

#include "stream/ring_blocks.h"
#include "stream/stream_thread.h"

namespace qor::stream {

bool OpenOutput(StreamPlayer& player) {
    if (!player.deviceOpen) player.deviceOpen = player.device->Open();
    return player.deviceOpen;
}

bool AllocateRing(StreamPlayer& player) {
    if (player.ring == nullptr) {
        player.ring.reset(new (std::nothrow) int16_t[static_cast<size_t>(RingFrames) * 2]());
    }
    return player.ring != nullptr;
}

bool StartOutput(StreamPlayer& player) {
    player.writeBlock = 0;
    // Filled before Play, so the device finds music from its first byte.
    RenderWholeRing(player);
    player.device->Play(reinterpret_cast<const uint8_t*>(player.ring.get()), RingBytes);
    // Cleared before the thread starts, or a request still set would meet the new thread.
    player.stopRequest.store(0);
    return StartStreamThread(player);
}

void CloseOutput(StreamPlayer& player) {
    EndStreamThread(player);
    player.writeBlock = 0;
    if (player.deviceOpen) {
        player.device->Stop();
        player.device->Close();
        player.deviceOpen = false;
    }
    // Freed only after Stop, since the device may read the buffer until then.
    player.ring.reset();
}

void ClearSongs(StreamPlayer& player) {
    SongSequence& songs = player.songs;
    songs.list = false;
    songs.rendering = nullptr;
    songs.endNoted = false;
    songs.queued.store(nullptr);
    songs.finished.store(nullptr);
    songs.queuedOwner.reset();
}

uint32_t FreeModule(StreamPlayer& player) {
    // Released only once the output is closed: the streaming thread renders them until then.
    const SongHandle song = std::move(player.current);
    // Without a song this returns at once, leaving an open device open.
    if (song == nullptr) return 0;
    CloseOutput(player);
    ClearSongs(player);
    return 1;
}

void SetOutputMuted(StreamPlayer& player, bool muted) {
    player.device->SetMuted(muted);
}

void SetOutputPaused(StreamPlayer& player, bool paused) {
    player.device->SetPaused(paused);
}

}  // namespace qor::stream
