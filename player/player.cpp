// The process-wide player behind PlayModule, streaming to the program's sound device.
#include "player/player.h"

#include <utility>

#include "platform/program_audio_device.h"
#include "platform/resource_reader.h"
#include "player/output/play_control.h"
#include "player/play_list.h"
#include "player/play_status.h"

namespace qor {
namespace {

// Created once and never destroyed, so that a streaming thread still running while the
// process exits never meets a half-destroyed device or player.
Player& ProcessPlayer() {
    static Player& player =
        *new Player{.outputDevice = NewProgramAudioDevice(), .resourceReader = &ResourceReader};
    return player;
}

}  // namespace

uint32_t PlayModule(uintptr_t source, uintptr_t parameter, uint32_t flags) {
    return PlayModule(ProcessPlayer(), source, parameter, flags);
}

void SetMusicMuted(bool muted) {
    SetOutputMuted(ProcessPlayer(), muted);
}

void SetMusicPaused(bool paused) {
    SetOutputPaused(ProcessPlayer(), paused);
}

std::string AudioDeviceFailure() {
    return ProcessPlayer().outputDevice->OpenFailure();
}

bool QueryHeardStatus(PlayedBytes& played, HeardStatus& status) {
    return QueryHeardStatus(ProcessPlayer(), played, status);
}

SongStart StartSongs(SongRequest song, uint64_t startBlock, SongRequest next) {
    return StartSongs(ProcessPlayer(), std::move(song), startBlock, std::move(next));
}

bool QueueSong(SongRequest next) {
    return QueueSong(ProcessPlayer(), std::move(next));
}

void SetSongsToFollow(bool more) {
    SetSongsToFollow(ProcessPlayer(), more);
}

bool CollectSongChange() {
    return CollectSongChange(ProcessPlayer());
}

}  // namespace qor
