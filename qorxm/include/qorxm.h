/*
 * qorxm: an XM module player as a library. Load a module from a file, from memory or through
 * read callbacks; read its facts; render it into your own buffers as 16-bit or float stereo
 * frames at the rate you choose; seek; free. No device, no global state, no output on the
 * console: every failure is a value.
 *
 * The output is exact: a module gives the same frames on every machine and in every build,
 * and at 44,100 Hz the frames the project's own tools write. Seeking lands exactly where an
 * unbroken play from the start stands.
 *
 * Threads: handles share nothing. Any number may exist in a process and be used on as many
 * threads at once, each handle by one thread at a time (calls on one handle must not overlap).
 *
 * The reference page (docs/api.md, installed as share/doc/qorxm/api.md) gives an example for
 * every call, what each result means and the threading rule.
 */
#ifndef QORXM_H
#define QORXM_H

#include <stddef.h>
#include <stdint.h>

#define QORXM_VERSION_MAJOR 1
#define QORXM_VERSION_MINOR 1
#define QORXM_VERSION_PATCH 0
/* The version as one number, 0xMMmmpp: compare with QORXM_VERSION_NUMBER(1, 1, 0). Version
 * 1.1 added QORXM_LOAD_PLAYABLE, QORXM_LOAD_REASON_ONLY, QORXM_ERROR_UNPLAYABLE,
 * qorxm_get_loaded_facts, qorxm_pattern_slots and the trace calls. */
#define QORXM_VERSION_NUMBER(major, minor, patch) (((major) << 16) | ((minor) << 8) | (patch))
#define QORXM_VERSION \
    QORXM_VERSION_NUMBER(QORXM_VERSION_MAJOR, QORXM_VERSION_MINOR, QORXM_VERSION_PATCH)
#define QORXM_VERSION_TEXT "1.1.0"
/* The interface's version: it changes whenever a program built against an older header could
 * no longer use the library (it is the shared library's soname number). */
#define QORXM_API_VERSION 1

#if defined(_WIN32)
#if defined(QORXM_SHARED_BUILD)
#define QORXM_EXPORT __declspec(dllexport)
#else
#define QORXM_EXPORT
#endif
#elif defined(__GNUC__)
#define QORXM_EXPORT __attribute__((visibility("default")))
#else
#define QORXM_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One loaded module and its play: where it stands, its rate, passes and muted channels. */
typedef struct qorxm_player qorxm_player;

/* Results. 0 is success; every other value says what went wrong. */
enum qorxm_status {
    QORXM_OK = 0,
    QORXM_ERROR_ARGUMENT = 1,     /* a null pointer, a rate or an order out of range */
    QORXM_ERROR_OPEN = 2,         /* the file cannot be read: missing, a folder, locked */
    QORXM_ERROR_READ = 3,         /* a read or seek callback reported a failure */
    QORXM_ERROR_NOT_XM = 4,       /* the bytes are not an XM module (no signature) */
    QORXM_ERROR_DAMAGED = 5,      /* a value in the module cannot be played */
    QORXM_ERROR_TOO_LARGE = 6,    /* the module would need more memory than allowed */
    QORXM_ERROR_CUT = 7,          /* the file ends early and QORXM_LOAD_STRICT refuses it */
    QORXM_ERROR_MEMORY = 8,       /* out of memory */
    QORXM_ERROR_OUT_OF_RANGE = 9, /* a seek beyond what the handle plays */
    QORXM_ERROR_STOPPED = 10,     /* the caller's stop callback ended a measure */
    QORXM_ERROR_UNPLAYABLE = 11   /* QORXM_LOAD_PLAYABLE: the module holds nothing to play */
};

#define QORXM_MESSAGE_SIZE 256

/* Why a call failed: the code and a message naming what is wrong and where, for example
 * "song.xm: not an XM module (no "Extended Module" signature)". */
typedef struct qorxm_error {
    int code;
    char message[QORXM_MESSAGE_SIZE];
} qorxm_error;

/* Loading flags. */
#define QORXM_LOAD_STRICT 1u /* refuse a module whose file ends early (QORXM_ERROR_CUT) */
/* Refuse, with QORXM_ERROR_UNPLAYABLE, a module that loads but holds nothing to play: a file
 * that ends in its header, a header counting more patterns, instruments or channels than the
 * format holds (or no channel), patterns that are all empty, or notes with no sample to sound. */
#define QORXM_LOAD_PLAYABLE 2u
/* The error message holds the reason alone ("not an XM module ..."), without the name of the
 * source before it: for a program that names the source itself, whatever its length. */
#define QORXM_LOAD_REASON_ONLY 4u

/* The rates a handle can render at, in frames per second; a new handle renders at 44,100. */
#define QORXM_RATE_MIN 8000u
#define QORXM_RATE_MAX 192000u
#define QORXM_RATE_DEFAULT 44100u

/* Read callbacks for qorxm_load_io. read: up to count bytes into buffer; the number read,
 * 0 at the end, negative on failure. seek (may be null): to offset from whence (0 the start,
 * 1 the current position, 2 the end); the new position, negative on failure. The module is
 * read from the start (seek given) or from where the stream stands (no seek). */
typedef struct qorxm_io {
    int64_t (*read)(void* user, void* buffer, size_t count);
    int64_t (*seek)(void* user, int64_t offset, int whence);
} qorxm_io;

/* Loads a module. On success *player receives a new handle (free it with qorxm_free) and the
 * result is QORXM_OK. On failure *player is null, the result is the code, and error (which may
 * be null) receives the code and the message. A module whose file ends early loads with what
 * it holds (qorxm_warning says where it ends) unless flags hold QORXM_LOAD_STRICT. */
QORXM_EXPORT int qorxm_load_file(const char* path, unsigned flags, qorxm_player** player,
                                 qorxm_error* error);
/* The bytes are read during the call only: the handle keeps no reference to them, so the
 * caller may free them as soon as the call returns. */
QORXM_EXPORT int qorxm_load_memory(const void* data, size_t size, unsigned flags,
                                   qorxm_player** player, qorxm_error* error);
/* The callbacks are used during the call only, with user as their first argument. */
QORXM_EXPORT int qorxm_load_io(const qorxm_io* io, void* user, unsigned flags,
                               qorxm_player** player, qorxm_error* error);

/* Frees the handle and everything it holds; null is allowed. */
QORXM_EXPORT void qorxm_free(qorxm_player* player);

/* What the module holds, without playing it. Texts are UTF-8 and stay valid while the handle
 * lives. */
typedef struct qorxm_facts {
    const char* title;
    const char* tracker; /* the name of the program that wrote the file */
    int channels;        /* pattern channels played (at most 32) */
    int stored_channels; /* pattern channels stored in the file */
    int orders;          /* entries of the order table that the song plays */
    int restart_order;
    int patterns; /* patterns stored */
    int instruments;
    int samples;            /* samples of all instruments */
    int linear_frequencies; /* 1: linear frequency table; 0: Amiga periods */
    int initial_speed;      /* ticks per row at the start */
    int initial_tempo;      /* beats per minute at the start */
    uint64_t pass_frames;   /* one pass of the song, in frames at the handle's rate; 0 when
                               a pass would last over a day of song time (may never end) */
    int complete;           /* 0 when the file ended early (see qorxm_warning) */
} qorxm_facts;

/* Fills facts. The first call after a load or a rate change measures the pass by running the
 * sequencer alone on the side: the handle's play does not move. */
QORXM_EXPORT int qorxm_get_facts(qorxm_player* player, qorxm_facts* facts);
/* The length of the first `passes` passes (at least 1) in frames at the handle's rate, into
 * *frames, measured on the side as qorxm_get_facts measures one: play does not move.
 * QORXM_ERROR_OUT_OF_RANGE (*frames the song time measured) when they would last over a day
 * of song time, as passes that never end do. */
QORXM_EXPORT int qorxm_measure_passes(qorxm_player* player, uint32_t passes, uint64_t* frames);
/* The same, asking stop(user) every few hundred rows (well under a millisecond of work apart);
 * a nonzero answer ends the measure with QORXM_ERROR_STOPPED (*frames the song time measured).
 * For a program that must stay responsive while a long song is measured. */
QORXM_EXPORT int qorxm_measure_passes_until(qorxm_player* player, uint32_t passes,
                                            int (*stop)(void* user), void* user, uint64_t* frames);
/* qorxm_get_facts without measuring anything: every field as it gives it except pass_frames,
 * which is 0 (qorxm_measure_passes measures). Cheap: for a program that measures the passes it
 * plays itself, or not at all. */
QORXM_EXPORT int qorxm_get_loaded_facts(const qorxm_player* player, qorxm_facts* facts);
/* The patterns play can reach: those stored, and beyond them the empty 64-row patterns the
 * order table names; -1 for a null handle. */
QORXM_EXPORT int qorxm_pattern_slots(const qorxm_player* player);
/* Instrument i's name (0-based), or null past the last one. */
QORXM_EXPORT const char* qorxm_instrument_name(const qorxm_player* player, int instrument);
/* The number of samples of instrument i, or -1 past the last one. */
QORXM_EXPORT int qorxm_instrument_samples(const qorxm_player* player, int instrument);
/* Sample s of instrument i (both 0-based): its name, or null past the last one. */
QORXM_EXPORT const char* qorxm_sample_name(const qorxm_player* player, int instrument, int sample);
/* What the load had to accept ("the file ends early, in pattern 12 ..."), or "" for nothing. */
QORXM_EXPORT const char* qorxm_warning(const qorxm_player* player);

/* The output rate, QORXM_RATE_MIN..QORXM_RATE_MAX: a tick lasts rate * 5 / (2 * tempo)
 * frames. Play starts again from the beginning at the new rate. */
QORXM_EXPORT int qorxm_set_rate(qorxm_player* player, uint32_t rate);
/* Passes of the song to play before rendering stops; 0 (the default) loops forever. Takes
 * effect at once: when that many passes have already ended, rendering has ended. */
QORXM_EXPORT int qorxm_set_passes(qorxm_player* player, uint32_t passes);
/* Silences pattern channel k (0-based) for each bit k set; the other channels sound exactly
 * as they do alone. Muted channels play on unheard, so unmuting brings them back in time.
 * Play is mixed in blocks of 884 frames: a change is heard from the next block on. */
QORXM_EXPORT int qorxm_set_muted_channels(qorxm_player* player, uint32_t channels);

/* Renders up to count interleaved stereo frames (left, right) into frames and returns how
 * many it wrote: count, or fewer once the passes asked for have ended (0 from then on). */
QORXM_EXPORT size_t qorxm_render(qorxm_player* player, int16_t* frames, size_t count);
/* The same frames as floats: the mix before rounding, scaled by 1/32768 and not clipped. */
QORXM_EXPORT size_t qorxm_render_float(qorxm_player* player, float* frames, size_t count);

/* Where play stands: at the next frame to be rendered. */
typedef struct qorxm_position {
    int order;   /* entry of the order table */
    int pattern; /* the pattern that entry plays */
    int row;
    int tick;        /* ticks of the row already begun */
    int speed;       /* ticks per row */
    int tempo;       /* beats per minute */
    uint64_t frame;  /* frames rendered since the start */
    uint32_t passes; /* passes of the song ended */
    int voices;      /* voices sounding */
    int ended;       /* 1 once the passes asked for have ended */
} qorxm_position;

QORXM_EXPORT int qorxm_get_position(const qorxm_player* player, qorxm_position* position);
/* Moves play to the frame, counted from the start, exactly where an unbroken play from the
 * start stands there. QORXM_ERROR_OUT_OF_RANGE (play unmoved) for a frame past the end of the
 * passes asked for. */
QORXM_EXPORT int qorxm_seek_frame(qorxm_player* player, uint64_t frame);
/* Moves play to the first frame of the order entry, where an unbroken play from the start
 * first enters it. QORXM_ERROR_ARGUMENT for an entry past the song, QORXM_ERROR_OUT_OF_RANGE
 * (play unmoved) for one the first pass never enters. */
QORXM_EXPORT int qorxm_seek_order(qorxm_player* player, int order);

/* A trace: the song's sequencer run alone, tick by tick, from the start of play at the handle's
 * rate, on the side (the handle's play does not move). Nothing is mixed, so no sample ever
 * ends. A trace reads the handle's song: free it before the handle. */
typedef struct qorxm_trace qorxm_trace;

/* Where the song stands after a tick. */
typedef struct qorxm_tick_state {
    int order;
    int row;
    int speed;            /* ticks per row */
    int tempo;            /* beats per minute */
    uint32_t tick_frames; /* the frames the tick lasts at the handle's rate */
    int global_volume;    /* 0..64 */
} qorxm_tick_state;

/* What a pattern channel does after a tick, as the sequencer holds it, and the voice it
 * drives as the mixer will take it. */
typedef struct qorxm_channel_state {
    int note;               /* 0-based note playing */
    int instrument;         /* 0-based instrument last named */
    int period;             /* without this tick's offset */
    int period_delta;       /* this tick's period offset (vibrato, arpeggio, auto-vibrato) */
    int volume;             /* channel volume */
    int volume_delta;       /* this tick's volume offset (tremolo, tremor) */
    int panning;            /* 0..255, 128 the centre */
    int volume_envelope;    /* the volume envelope's output */
    int panning_envelope;   /* the panning envelope's output */
    int fadeout;            /* the fade-out volume */
    int update_flags;       /* what the tick changed, for the mixer: bits of the engine's own */
    int voice;              /* the voice slot driven: k, or k + 32 while the previous note ends */
    uint32_t step_integer;  /* the voice's step per frame: integer part */
    uint32_t step_fraction; /* the step's fraction, in 2^-32 frames */
    int voice_volume;       /* the voice's volume before the panning split */
    int left_target;        /* the left and right weights the voice moves to */
    int right_target;
} qorxm_channel_state;

/* Starts a trace at the song's start; *trace receives it (free it with qorxm_trace_free).
 * QORXM_ERROR_MEMORY when there is no memory for it. */
QORXM_EXPORT int qorxm_trace_start(const qorxm_player* player, qorxm_trace** trace);
/* Runs the next tick and fills tick (which may be null) with where the song stands after it. */
QORXM_EXPORT int qorxm_trace_tick(qorxm_trace* trace, qorxm_tick_state* tick);
/* Pattern channel k's state (0-based, below the facts' channels) after the last tick run. */
QORXM_EXPORT int qorxm_trace_channel(const qorxm_trace* trace, int channel,
                                     qorxm_channel_state* state);
/* Frees the trace; null is allowed. */
QORXM_EXPORT void qorxm_trace_free(qorxm_trace* trace);

/* The library's version, "MAJOR.MINOR.PATCH", and as QORXM_VERSION_NUMBER gives it. */
QORXM_EXPORT const char* qorxm_version(void);
QORXM_EXPORT unsigned qorxm_version_number(void);
/* A short text for a result code ("not an XM module", ...); never null. */
QORXM_EXPORT const char* qorxm_status_text(int code);

#ifdef __cplusplus
}
#endif

#endif
