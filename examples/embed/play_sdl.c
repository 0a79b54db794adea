/* Plays an XM module through SDL2's audio callback with the qorxm library:
 *     play_sdl SONG.xm
 * Plays the song once (Ctrl+C stops it earlier). */
#include <SDL2/SDL.h>
#include <qorxm.h>
#include <stdio.h>

/* What the callback shares with the main thread: only the handle, used by the callback alone
 * while the device plays, and a flag it sets at the song's end. */
struct Playback {
    qorxm_player* player;
    SDL_atomic_t ended;
};

static void FillAudio(void* user, Uint8* stream, int bytes) {
    struct Playback* playback = user;
    const size_t frames = (size_t)bytes / 4;
    const size_t rendered = qorxm_render(playback->player, (int16_t*)stream, frames);
    if (rendered < frames) {
        SDL_memset(stream + rendered * 4, 0, (frames - rendered) * 4);
        SDL_AtomicSet(&playback->ended, 1);
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s SONG.xm\n", argv[0]);
        return 2;
    }
    struct Playback playback = {NULL, {0}};
    qorxm_error error;
    if (qorxm_load_file(argv[1], 0, &playback.player, &error) != QORXM_OK) {
        fprintf(stderr, "%s\n", error.message);
        return 1;
    }
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "no audio: %s\n", SDL_GetError());
        qorxm_free(playback.player);
        return 1;
    }
    SDL_AudioSpec wanted = {0}, got;
    wanted.freq = 48000;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = FillAudio;
    wanted.userdata = &playback;
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(NULL, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    int status = 1;
    if (device == 0) {
        fprintf(stderr, "no audio device: %s\n", SDL_GetError());
    } else if (qorxm_set_rate(playback.player, (uint32_t)got.freq) != QORXM_OK) {
        fprintf(stderr, "the device's rate %d Hz is not one qorxm renders\n", got.freq);
    } else {
        qorxm_facts facts;
        qorxm_get_facts(playback.player, &facts);
        qorxm_set_passes(playback.player, 1);
        printf("%s (%s), %.1f s at %d Hz\n", facts.title, facts.tracker,
               (double)facts.pass_frames / got.freq, got.freq);
        SDL_PauseAudioDevice(device, 0);
        while (!SDL_AtomicGet(&playback.ended)) SDL_Delay(100);
        SDL_Delay(200); /* the device's last buffer */
        status = 0;
    }
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_Quit();
    qorxm_free(playback.player);
    return status;
}
