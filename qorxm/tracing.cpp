// A trace: the song's sequencer run alone, tick by tick, on a copy of the module's play
// fields and a state of its own, so that the handle's play does not move. The copy shares the
// song data, which the sequencer only reads.
#include <new>

#include "player/sequencer/tick_driver.h"
#include "qorxm/player_handle.h"

struct qorxm_trace {
    qor::Module module;
    qor::SequencerState sequencer{};
};

extern "C" {

int qorxm_trace_start(const qorxm_player* player, qorxm_trace** trace) {
    if (player == nullptr || trace == nullptr) return QORXM_ERROR_ARGUMENT;
    *trace = new (std::nothrow) qorxm_trace{*player->module};
    if (*trace == nullptr) return QORXM_ERROR_MEMORY;
    (*trace)->module.outputRate = player->rate;
    qor::ResetPlaybackState((*trace)->module, (*trace)->sequencer);
    return QORXM_OK;
}

int qorxm_trace_tick(qorxm_trace* trace, qorxm_tick_state* tick) {
    if (trace == nullptr) return QORXM_ERROR_ARGUMENT;
    qor::Module& module = trace->module;
    qor::AdvanceTick(module, trace->sequencer);
    if (tick != nullptr) {
        *tick = qorxm_tick_state{module.orderPosition,  module.row,
                                 module.speed,          static_cast<int>(module.bpm),
                                 module.samplesPerTick, module.globalVolume};
    }
    return QORXM_OK;
}

int qorxm_trace_channel(const qorxm_trace* trace, int channel, qorxm_channel_state* state) {
    if (trace == nullptr || state == nullptr || channel < 0 ||
        channel >= qor::ProcessedChannelCount(trace->module))
        return QORXM_ERROR_ARGUMENT;
    const qor::Channel& held = trace->sequencer.channels[channel];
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
