// xmrender --trace: runs the sequencer alone from the start of play and prints the playback
// position and every channel's state after each tick. No mixing happens, so no voice's
// sample ever ends here.
#include <cstdio>
#include <memory>
#include <string>

#include "tools/common/song_loading.h"
#include "tools/xmrender/modes.h"

namespace qor {

namespace {

struct TraceFree {
    void operator()(qorxm_trace* trace) const { qorxm_trace_free(trace); }
};

void PrintPosition(std::FILE* out, uint64_t call, const qorxm_tick_state& tick) {
    std::fprintf(out, "tick %llu order %d row %d speed %d spt %u gv %d\n",
                 static_cast<unsigned long long>(call), tick.order, tick.row, tick.speed,
                 tick.tick_frames, tick.global_volume);
}

void PrintChannel(std::FILE* out, int index, const qorxm_channel_state& channel) {
    std::fprintf(out,
                 "ch %d note %d ins %d per %d pd %d vol %d vd %d pan %d env %d penv %d fade %d "
                 "flags %d slot %d step %u:%u vvol %d lt %d rt %d\n",
                 index, channel.note, channel.instrument, channel.period, channel.period_delta,
                 channel.volume, channel.volume_delta, channel.panning, channel.volume_envelope,
                 channel.panning_envelope, channel.fadeout, channel.update_flags, channel.voice,
                 channel.step_integer, channel.step_fraction, channel.voice_volume,
                 channel.left_target, channel.right_target);
}

// The trace's lines, until the ticks asked for are done or standard output fails; false when
// there is no memory for the trace.
bool WriteTrace(const qorxm_player& player, uint64_t ticks) {
    qorxm_trace* started = nullptr;
    if (qorxm_trace_start(&player, &started) != QORXM_OK) return false;
    const std::unique_ptr<qorxm_trace, TraceFree> trace(started);
    qorxm_facts song{};
    qorxm_get_loaded_facts(&player, &song);
    for (uint64_t call = 0; call < ticks; ++call) {
        qorxm_tick_state tick{};
        qorxm_trace_tick(trace.get(), &tick);
        PrintPosition(stdout, call, tick);
        for (int i = 0; i < song.channels; ++i) {
            qorxm_channel_state channel{};
            qorxm_trace_channel(trace.get(), i, &channel);
            PrintChannel(stdout, i, channel);
        }
        if (std::ferror(stdout)) break;
    }
    return true;
}

}  // namespace

int PrintTrace(const ModuleOrigin& origin, uint64_t ticks) {
    std::string error;
    const PlayerPtr player = LoadSong(origin, 0, error);
    if (player == nullptr) {
        std::fprintf(stderr, "xmrender: %s: %s\n", origin.Name().c_str(), error.c_str());
        return 1;
    }
    if (!WriteTrace(*player, ticks)) {
        std::fprintf(stderr, "xmrender: %s: %s\n", origin.Name().c_str(),
                     qorxm_status_text(QORXM_ERROR_MEMORY));
        return 1;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "xmrender: %s: cannot write the trace\n", origin.Name().c_str());
        return 1;
    }
    return 0;
}

}  // namespace qor
