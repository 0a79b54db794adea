// xmrender --trace: runs the sequencer alone from the start of play and prints the playback
// position and every channel's state after each tick. No mixing happens, so no voice's
// sample ever ends here.
#include <cstdio>
#include <memory>
#include <string>

#include "player/sequencer/channel_state.h"
#include "player/sequencer/tick_driver.h"
#include "tools/xmrender/modes.h"

namespace qor {

namespace {

void PrintPosition(std::FILE* out, uint64_t call, const Module& module) {
    std::fprintf(out, "tick %llu order %d row %d speed %d spt %u gv %d\n",
                 static_cast<unsigned long long>(call), module.orderPosition, module.row,
                 module.speed, module.samplesPerTick, module.globalVolume);
}

// Reads through channel.voice without a check, so a channel passed here must have a voice
// attached. The step is printed as two raw integers: the part after the colon is the stored
// fraction, not decimal digits.
void PrintChannel(std::FILE* out, int index, const Channel& channel) {
    const Voice& voice = *channel.voice;
    std::fprintf(out,
                 "ch %d note %d ins %d per %d pd %d vol %d vd %d pan %d env %d penv %d fade %d "
                 "flags %d slot %d step %u:%u vvol %d lt %d rt %d\n",
                 index, channel.note, channel.instrumentIndex, channel.period, channel.periodDelta,
                 channel.volume, channel.volumeDelta, channel.panning, channel.volEnvOutput,
                 channel.panEnvOutput, channel.fadeoutVolume, channel.updateFlags, voice.slot,
                 voice.stepInteger, voice.stepFraction, voice.splitVolume, voice.leftTarget,
                 voice.rightTarget);
}

}  // namespace

int PrintTrace(const ModuleOrigin& origin, uint64_t ticks) {
    std::string error;
    ModulePtr module = LoadModuleFrom(origin, error);
    if (module == nullptr) {
        std::fprintf(stderr, "xmrender: %s: %s\n", origin.Name().c_str(), error.c_str());
        return 1;
    }
    auto state = std::make_unique<SequencerState>();
    ResetPlaybackState(*module, *state);
    // Taken once before the loop, so the trace has the same number of lines for each tick: 4
    // channels over 10 ticks give 10 * (1 + 4) = 50 lines.
    const int channels = ProcessedChannelCount(*module);
    for (uint64_t call = 0; call < ticks; ++call) {
        // The tick is advanced before printing, so "tick 0" shows the state after the first call,
        // not the state the reset left. The position is read from the module, the channels from
        // the sequencer state.
        AdvanceTick(*module, *state);
        PrintPosition(stdout, call, *module);
        for (int i = 0; i < channels; ++i) PrintChannel(stdout, i, state->channels[i]);
        // The stream's error flag stays set, so leaving the loop here only saves useless ticks;
        // the check below still sees the error and reports it.
        if (std::ferror(stdout)) break;
    }
    // Lines may still sit in the stdio buffer, so a full disk can first show up in this flush;
    // ferror adds the failures of earlier writes.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "xmrender: %s: cannot write the trace\n", origin.Name().c_str());
        return 1;
    }
    return 0;
}

}  // namespace qor
