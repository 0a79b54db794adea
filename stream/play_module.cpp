/*
 * Starts a single endless song, either loaded from a source or handed over as a handle. Both entry
 * points release the previous song, open the device and end in StartSong, which fills the player's
 * song state before the ring is rendered. Until the player holds the song, a failure has to close
 * the output directly; after that, FreeModule undoes everything.
 */
#include "stream/play_module.h"

#include <cstdint>
#include <limits>
#include <utility>

#include "stream/stream_output.h"

namespace qor::stream {
namespace {

constexpr uintptr_t MemoryLengthLimit = static_cast<uintptr_t>(std::numeric_limits<int32_t>::max());

// A source that cannot be read (a missing resource or file) loads as one of no bytes.
SongHandle LoadSource(const StreamPlayer& player, SourceKind kind, uintptr_t source,
                      uintptr_t parameter) {
    // Starts null because the load results are not looked at: PlayModule judges the load by the
    // handle alone.
    qorxm_player* handle = nullptr;
    if (kind == SourceKind::File) {
        qorxm_load_file(reinterpret_cast<const char*>(source), 0, &handle, nullptr);
        return SongHandle(handle);
    }
    const void* bytes = reinterpret_cast<const void*>(source);
    size_t size = parameter;
    // For a resource, bytes and size hold only the cast number and table until findResource
    // replaces them, so a failed search must clear both before the load.
    if (kind == SourceKind::Resource &&
        !player.findResource(parameter, static_cast<uint32_t>(source), bytes, size)) {
        bytes = nullptr;
        size = 0;
    }
    qorxm_load_memory(bytes, size, 0, &handle, nullptr);
    return SongHandle(handle);
}

// Plays the song the player now holds, forever, on the open device.
uint32_t StartSong(StreamPlayer& player, SongHandle song) {
    player.current = std::move(song);
    SongSequence& songs = player.songs;
    // With list false, block notes carry tag 0 and no frame count, and QueueSong refuses songs.
    songs.list = false;
    songs.rendering = player.current.get();
    songs.tag = 0;
    songs.endNoted = false;
    if (!AllocateRing(player)) {
        FreeModule(player);
        return 0;
    }
    if (StartOutput(player)) return 1;
    // Without its streaming thread the device would loop the first blocks for ever.
    FreeModule(player);
    return 0;
}

}  // namespace

SourceKind SelectSource(const StreamPlayer& player, uint32_t flags) {
    const uint32_t kind = flags & 0xFF;
    if (kind == SourceMemory) return SourceKind::Memory;
    // Higher flag bits are masked off first: 0x180 gives 128, a file, while 0x181 gives 129, a
    // resource.
    if (kind >= SourceFile && kind <= 128) return SourceKind::File;
    return player.findResource != nullptr ? SourceKind::Resource : SourceKind::None;
}

uint32_t PlayModule(StreamPlayer& player, uintptr_t source, uintptr_t parameter, uint32_t flags) {
    const uint32_t released = FreeModule(player);
    if (source == 0) return released;
    const SourceKind kind = SelectSource(player, flags);
    if (kind == SourceKind::None) return 0;
    // Checked before the device is opened, so a refusal has nothing to undo.
    if (kind == SourceKind::Memory && parameter > MemoryLengthLimit) return 0;
    if (!OpenOutput(player)) return 0;
    SongHandle song = LoadSource(player, kind, source, parameter);
    if (song == nullptr) {
        // FreeModule would return early here, as the player holds no song yet.
        CloseOutput(player);
        return 0;
    }
    return StartSong(player, std::move(song));
}

uint32_t PlaySong(StreamPlayer& player, SongHandle song) {
    FreeModule(player);
    if (song == nullptr || !OpenOutput(player)) return 0;
    return StartSong(player, std::move(song));
}

}  // namespace qor::stream
