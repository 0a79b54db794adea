// Fuzzer bytes through the library's public calls only: the last eight bytes choose the load
// flags, the rate, the passes, the muted channels, where to seek, how to render and how far to
// trace; the bytes before them are loaded as a module (so a seed module loads, cut by eight
// bytes). Whatever the bytes, every call returns a value and the frames rendered stay within
// what was asked for.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "qorxm.h"

namespace {

constexpr size_t OptionBytes = 8;
constexpr size_t MaxFrames = 3 * 44100;
constexpr uint32_t MaxSeekSeconds = 30;

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "api fuzzer: %s\n", what);
    std::abort();
}

void Play(qorxm_player* player, const uint8_t* options) {
    const uint32_t rates[] = {8000, 22050, 44100, 48000, 96000, 192000};
    Check(qorxm_set_rate(player, rates[options[0] % 6]) == QORXM_OK, "a valid rate refused");
    qorxm_set_passes(player, options[1] % 4);
    qorxm_set_muted_channels(player, options[2] | uint32_t{options[3]} << 24);
    qorxm_facts facts{};
    Check(qorxm_get_facts(player, &facts) == QORXM_OK, "facts refused");
    qorxm_facts loaded{};
    Check(qorxm_get_loaded_facts(player, &loaded) == QORXM_OK, "loaded facts refused");
    loaded.pass_frames = facts.pass_frames;
    Check(std::memcmp(&loaded, &facts, sizeof facts) == 0, "loaded facts that differ");
    Check(qorxm_pattern_slots(player) >= 0, "no pattern slots");
    // A seek to an order plays there unheard, at a cost in proportion to the distance, which
    // lies within the first pass: only where that pass is short, so that a run stays short.
    const uint32_t rate = rates[options[0] % 6];
    if (facts.pass_frames > 0 && facts.pass_frames <= uint64_t{MaxSeekSeconds} * rate)
        qorxm_seek_order(player, options[4] % (facts.orders + 2) - 1);
    qorxm_seek_frame(player, uint64_t{options[5]} * 883);
    std::vector<int16_t> frames(2 * MaxFrames);
    std::vector<float> floats(2 * MaxFrames);
    const size_t piece = 1 + options[6] * 37u;
    size_t done = 0;
    while (done < MaxFrames / 2) {
        const size_t got = (options[7] & 1) != 0 ? qorxm_render_float(player, floats.data(), piece)
                                                 : qorxm_render(player, frames.data(), piece);
        Check(got <= piece, "more frames than asked for");
        if (got < piece) break;
        done += got;
    }
    qorxm_position position{};
    Check(qorxm_get_position(player, &position) == QORXM_OK, "position refused");
    Check(position.order >= 0 && position.order < 256, "position outside the order table");
}

// The sequencer alone for up to 256 ticks, every channel read after each.
void Trace(const qorxm_player* player, const uint8_t* options) {
    qorxm_trace* trace = nullptr;
    Check(qorxm_trace_start(player, &trace) == QORXM_OK, "trace refused");
    qorxm_facts facts{};
    qorxm_get_loaded_facts(player, &facts);
    for (int tick = 0; tick <= options[6]; ++tick) {
        qorxm_tick_state state{};
        Check(qorxm_trace_tick(trace, &state) == QORXM_OK, "trace tick refused");
        Check(state.order >= 0 && state.order < 256, "trace outside the order table");
        for (int channel = 0; channel < facts.channels; ++channel) {
            qorxm_channel_state held{};
            Check(qorxm_trace_channel(trace, channel, &held) == QORXM_OK, "channel refused");
        }
    }
    qorxm_trace_free(trace);
}

unsigned LoadFlags(uint8_t option) {
    return (option & 0x80 ? QORXM_LOAD_STRICT : 0u) | (option & 0x40 ? QORXM_LOAD_PLAYABLE : 0u) |
           (option & 0x20 ? QORXM_LOAD_REASON_ONLY : 0u);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < OptionBytes) return 0;
    const uint8_t* options = data + size - OptionBytes;
    qorxm_player* player = nullptr;
    qorxm_error error{};
    const int result =
        qorxm_load_memory(data, size - OptionBytes, LoadFlags(options[0]), &player, &error);
    Check((result == QORXM_OK) == (player != nullptr), "a result that disagrees with the handle");
    Check(result == error.code, "an error record that disagrees with the result");
    Check(std::memchr(error.message, '\0', sizeof error.message) != nullptr, "an unended message");
    if (player != nullptr) {
        Trace(player, options);
        Play(player, options);
    }
    qorxm_free(player);
    return 0;
}
