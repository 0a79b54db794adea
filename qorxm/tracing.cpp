// A trace: the song's sequencer run alone, tick by tick, on the side, so that the handle's
// play does not move.
#include <new>

#include "player/sequencer/tick_driver.h"
#include "qorxm/player_handle.h"
#include "qorxm/side_play.h"

// One trace's own module copy and sequencer state: each tick advances them and each channel query
// reads them.
struct qorxm_trace {
    explicit qorxm_trace(const qorxm_player& player) : side(player) {}
    qor::api::SidePlay side;
};

extern "C" {

int qorxm_trace_start(const qorxm_player* player, qorxm_trace** trace) {
    if (player == nullptr || trace == nullptr) return QORXM_ERROR_ARGUMENT;
    *trace = new (std::nothrow) qorxm_trace(*player);
    // Two allocations can fail apart: the trace itself, or the sequencer state inside it, which
    // leaves a trace that exists but is not ready. The second case is turned into the first here,
    // so one check reports both and the caller is left with null.
    if (*trace != nullptr && !(*trace)->side.Ready()) {
        delete *trace;
        *trace = nullptr;
    }
    if (*trace == nullptr) return QORXM_ERROR_MEMORY;
    // The copy carries the handle's present position, so without this reset the trace would begin
    // wherever the handle stands.
    qor::ResetPlaybackState((*trace)->side.module(), (*trace)->side.state());
    return QORXM_OK;
}

int qorxm_trace_tick(qorxm_trace* trace, qorxm_tick_state* tick) {
    if (trace == nullptr) return QORXM_ERROR_ARGUMENT;
    qor::Module& module = trace->side.module();
    // Advancing comes before the fields are read, so they describe the tick just run. A null tick
    // still advances, which lets a caller skip ahead.
    qor::AdvanceTick(module, trace->side.state());
    if (tick != nullptr) {
        *tick = qorxm_tick_state{module.orderPosition,  module.row,
                                 module.speed,          static_cast<int>(module.bpm),
                                 module.samplesPerTick, module.globalVolume};
    }
    return QORXM_OK;
}

int qorxm_trace_channel(const qorxm_trace* trace, int channel, qorxm_channel_state* state) {
    // Channels run from 0 to the processed count less one; a refused call leaves state unwritten.
    if (trace == nullptr || state == nullptr || channel < 0 ||
        channel >= qor::ProcessedChannelCount(trace->side.module()))
        return QORXM_ERROR_ARGUMENT;
    const qor::Channel& held = trace->side.state().channels[channel];
    const qor::Voice& voice = *held.voice;
    *state = qorxm_channel_state{held.note,          held.instrumentIndex, held.period,
                                 held.periodDelta,   held.volume,          held.volumeDelta,
                                 held.panning,       held.volEnvOutput,    held.panEnvOutput,
                                 held.fadeoutVolume, held.updateFlags,     voice.slot,
                                 voice.stepInteger,  voice.stepFraction,   voice.splitVolume,
                                 voice.leftTarget,   voice.rightTarget};
    return QORXM_OK;
}

void qorxm_trace_free(qorxm_trace* trace) {
    delete trace;
}

}  // extern "C"
