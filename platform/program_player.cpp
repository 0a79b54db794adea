/*
 * Gives the program one stream player and passes starts, mute, pause and failure queries to it, so
 * that they all act on the same sound device.
 */
#include "platform/program_player.h"

#include "platform/program_audio_device.h"
#include "platform/resources.h"
#include "qorxm.h"
#include "stream/play_module.h"
#include "stream/stream_output.h"

namespace qor {

stream::StreamPlayer& ProgramPlayer() {
    // Built at the first call. The static is only a reference to a heap object, so no destructor
    // runs at exit.
    static stream::StreamPlayer& player = *new stream::StreamPlayer{
        .device = NewProgramAudioDevice(), .findResource = FindRcDataBytes};
    return player;
}

uint32_t PlayModule(uintptr_t source, uintptr_t parameter, uint32_t flags) {
    return stream::PlayModule(ProgramPlayer(), source, parameter, flags);
}

bool PlayMusicFile(const char* path, std::string& reason) {
    qorxm_player* song = nullptr;
    qorxm_error error{};
    // The reason alone: the caller names the file itself, and the whole reason fits however
    // long the path is.
    if (qorxm_load_file(path, QORXM_LOAD_REASON_ONLY, &song, &error) != QORXM_OK) {
        reason = error.message;
        return false;
    }
    // Reached only with a loaded song, so a failed load never disturbs what plays. PlaySong's
    // outcome is not reported to the caller.
    stream::PlaySong(ProgramPlayer(), stream::SongHandle(song));
    return true;
}

void SetMusicMuted(bool muted) {
    stream::SetOutputMuted(ProgramPlayer(), muted);
}

void SetMusicPaused(bool paused) {
    stream::SetOutputPaused(ProgramPlayer(), paused);
}

std::string AudioDeviceFailure() {
    return ProgramPlayer().device->OpenFailure();
}

}  // namespace qor
