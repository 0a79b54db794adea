/* Renders one pass of an XM module into a 16-bit stereo WAV file with the qorxm library:
 *     render_wav SONG.xm OUT.wav [RATE]
 * RATE: 8000 to 192000 frames per second, 44100 by default. */
#include <qorxm.h>
#include <stdio.h>
#include <stdlib.h>

/* Writes the lowest byte first by shifting, so the result does not depend on the machine's byte
   order: 44100 (0xAC44) becomes 44 AC 00 00. */
static void Put32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = (unsigned char)(value >> (8 * i));
}

/* The 44-byte header of a PCM WAV file of the given frames. */
static void WavHeader(unsigned char header[44], uint32_t rate, uint32_t frames) {
    /* The fixed fields say PCM, 2 channels, 4 bytes per frame and 16 bits per sample. The sizes
       and rates stay 0 here and are filled in below. */
    static const unsigned char shape[44] = {'R', 'I', 'F', 'F', 0,   0,   0,   0, 'W', 'A', 'V',
                                            'E', 'f', 'm', 't', ' ', 16,  0,   0, 0,   1,   0,
                                            2,   0,   0,   0,   0,   0,   0,   0, 0,   0,   4,
                                            0,   16,  0,   'd', 'a', 't', 'a', 0, 0,   0,   0};
    for (int i = 0; i < 44; ++i) header[i] = shape[i];
    /* The RIFF size leaves out its own first 8 bytes, hence 36 and not 44: 44100 frames give
       176436 here and 176400 for the data. */
    Put32(header + 4, 36 + frames * 4);
    Put32(header + 24, rate);
    Put32(header + 28, rate * 4);
    Put32(header + 40, frames * 4);
}

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: %s SONG.xm OUT.wav [RATE]\n", argv[0]);
        return 2;
    }
    /* Text that is no number reads as 0 and is left to qorxm_set_rate to judge. */
    const uint32_t rate = argc == 4 ? (uint32_t)strtoul(argv[3], NULL, 10) : 44100;
    qorxm_player* player = NULL;
    qorxm_error error;
    if (qorxm_load_file(argv[1], 0, &player, &error) != QORXM_OK) {
        fprintf(stderr, "%s\n", error.message);
        return 1;
    }
    qorxm_facts facts;
    /* The rate is set before the facts are read because pass_frames counts frames at that rate.
       The single pass is what ends the render loop. The upper limit keeps the header's 32-bit
       sizes from wrapping: 0x3FFFFFF0 * 4 + 36 is 0xFFFFFFE4. */
    if (qorxm_set_rate(player, rate) != QORXM_OK || qorxm_set_passes(player, 1) != QORXM_OK ||
        qorxm_get_facts(player, &facts) != QORXM_OK || facts.pass_frames == 0 ||
        facts.pass_frames > 0x3FFFFFF0u) {
        fprintf(stderr, "%s: cannot render one pass at %u Hz into a WAV file\n", argv[1], rate);
        qorxm_free(player);
        return 1;
    }
    FILE* out = fopen(argv[2], "wb");
    if (out == NULL) {
        perror(argv[2]);
        qorxm_free(player);
        return 1;
    }
    unsigned char header[44];
    /* The sizes are written before any frame is rendered, so they rely on the loop delivering
       exactly pass_frames. */
    WavHeader(header, rate, (uint32_t)facts.pass_frames);
    int failed = fwrite(header, 1, 44, out) != 44;
    int16_t frames[2 * 4096];
    size_t got;
    while (!failed && (got = qorxm_render(player, frames, 4096)) > 0) {
        /* The frames are in the machine's byte order; WAV wants little-endian. */
        for (size_t i = 0; i < 2 * got; ++i) {
            /* The value is copied out first because its own bytes are then overwritten in place. */
            const uint16_t sample = (uint16_t)frames[i];
            ((unsigned char*)&frames[i])[0] = (unsigned char)sample;
            ((unsigned char*)&frames[i])[1] = (unsigned char)(sample >> 8);
        }
        failed = fwrite(frames, 4, got, out) != got;
    }
    /* Closing flushes what is still buffered, so a full disk may show up only here. The file is
       closed even after an earlier failure. */
    failed |= fclose(out) != 0;
    qorxm_free(player);
    if (failed) {
        fprintf(stderr, "%s: the file could not be written\n", argv[2]);
        /* Removes the partial file, whose header would promise more frames than it holds. */
        remove(argv[2]);
        return 1;
    }
    return 0;
}
