#include "player/output/play_control.h"

#include <chrono>
#include <limits>
#include <new>
#include <thread>
#include <utility>

#include "player/module/file_reader.h"
#include "player/module/memory_reader.h"
#include "player/module/xm_loader.h"
#include "player/output/output_buffers.h"
#include "player/output/ring_writer.h"
#include "player/output/stream_thread.h"

namespace qor {
namespace {

constexpr auto StopPollInterval = std::chrono::milliseconds(2);

// Sets the reader state and the active reader for a start. The memory reader's length
// must fit its signed 32-bit size; the other readers take their size from the source.
bool PrepareReader(Player& player, uintptr_t parameter, uint32_t flags) {
    const SourceReader* operations = SelectReader(player, flags);
    if (operations == nullptr) return false;
    int32_t size = 0;
    if (operations == &MemoryReader) {
        if (parameter > static_cast<uintptr_t>(std::numeric_limits<int32_t>::max())) {
            return false;
        }
        size = static_cast<int32_t>(parameter);
    }
    player.reader.state = ReaderState{size, 0, nullptr, static_cast<intptr_t>(parameter)};
    player.reader.operations = *operations;
    return true;
}

bool OpenOutput(Player& player) {
    player.deviceOpen = player.outputDevice->Open();
    return player.deviceOpen;
}

// Loads the module from source into a new record. On failure the output is closed and
// nothing is left allocated. The reader is closed whenever it was opened.
ModulePtr LoadFromSource(Player& player, uintptr_t source) {
    ModulePtr module(new (std::nothrow) Module{});
    if (module == nullptr) {
        CloseOutput(player);
        return nullptr;
    }
    ActiveReader& reader = player.reader;
    reader.operations.open(reader.state, source);
    if (!LoadModule(*module, reader)) {
        CloseOutput(player);
        module.reset();
    }
    reader.operations.close(reader.state);
    return module;
}

// Renders all 100 ring blocks, 0 to 99; writeBlock is 0 before and after.
void PreFill(Player& player) {
    do {
        RenderRingBlock(player);
    } while (player.writeBlock != 0);
}

}  // namespace

void SetOutputMuted(Player& player, bool muted) {
    player.outputDevice->SetMuted(muted);
}

void SetOutputPaused(Player& player, bool paused) {
    player.outputDevice->SetPaused(paused);
}

const SourceReader* SelectReader(const Player& player, uint32_t flags) {
    const uint32_t kind = flags & 0xFF;
    if (kind == SourceMemory) return &MemoryReader;
    if (kind >= SourceFile && kind <= 128) return &FileReader;
    return player.resourceReader;
}

uint32_t PlayModule(Player& player, uintptr_t source, uintptr_t parameter, uint32_t flags) {
    const uint32_t released = FreeModule(player);
    if (source == 0) return released;
    if (!PrepareReader(player, parameter, flags)) return 0;
    if (!OpenOutput(player)) return 0;
    player.currentModule = LoadFromSource(player, source);
    if (player.currentModule == nullptr) return 0;
    ResetPlaybackState(*player.currentModule, player.sequencer);
    player.renderModule = player.currentModule.get();
    if (!AllocateRing(player) || !AllocateMixArea(player)) {
        FreeModule(player);
        return 0;
    }
    PreFill(player);
    player.outputDevice->Play(reinterpret_cast<const uint8_t*>(player.ring), RingBytes);
    player.stopRequest.store(0);
    return StartStreamThread(player) ? 1 : 0;
}

uint32_t FreeModule(Player& player) {
    // Released only once the output is closed: the streaming thread renders them until then.
    const ModulePtr module = std::move(player.currentModule);
    if (module == nullptr) return 0;
    const ModulePtr queued = std::move(player.songs.queuedOwner);
    CloseOutput(player);
    ClearSongs(player);
    return 1;
}

void ClearSongs(Player& player) {
    SongSequence& songs = player.songs;
    songs.active = false;
    songs.over = false;
    songs.endNoted = false;
    songs.queued.store(nullptr);
    songs.finished.store(nullptr);
    songs.queuedOwner.reset();
    player.songEnd = nullptr;
}

void EndStreamThread(Player& player) {
    player.stopRequest.fetch_add(1);
    do {
        std::this_thread::sleep_for(StopPollInterval);
    } while (player.aliveCount.load() != 0);
}

void CloseOutput(Player& player) {
    EndStreamThread(player);
    player.writeBlock = 0;
    if (player.deviceOpen) {
        player.outputDevice->Stop();
        player.outputDevice->Close();
        player.deviceOpen = false;
    }
    FreeOutputBuffers(player);
}

}  // namespace qor
