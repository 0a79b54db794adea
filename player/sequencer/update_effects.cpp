// The ticks after a row's first: a delayed key-off, the envelopes, the fade-out, and the
// per-tick half of the volume column and of the effect, for every channel of the row read on
// tick 0.
#include "player/sequencer/update_effects.h"

#include "player/sequencer/auto_vibrato.h"
#include "player/sequencer/effect_table.h"
#include "player/sequencer/envelopes.h"
#include "player/sequencer/instrument_lookup.h"
#include "player/sequencer/note_effects.h"
#include "player/sequencer/pattern_rows.h"
#include "player/sequencer/voice_update.h"
#include "player/sequencer/volume_column.h"
#include "player/sequencer/volume_effects.h"

namespace qor {

namespace {

void UpdateChannel(Module& module, SequencerState& state, Channel& channel, const Cell& cell) {
    TickChannel tick{module, channel, cell, SelectInstrument(module, channel)};
    channel.volumeDelta = 0;
    channel.periodDelta = 0;
    channel.updateFlags = 0;
    ApplyTickKeyOff(tick);
    StepEnvelopes(channel, *tick.selection.instrument);
    ApplyFadeout(channel, *tick.selection.instrument);
    ApplyTickVolumeColumn(tick);
    ApplyTickEffect(tick);
    HoldTremorMute(channel);
    ApplyAutoVibrato(channel, *tick.selection.instrument);
    UpdateVoice(channel, *tick.selection.sample, module, state.voices);
}

}  // namespace

void UpdateEffects(Module& module, SequencerState& state) {
    const Cell* cells = CurrentRowCells(module);
    if (cells == nullptr) return;
    const int channels = ProcessedChannelCount(module);
    for (int i = 0; i < channels; ++i) UpdateChannel(module, state, state.channels[i], cells[i]);
}

}  // namespace qor
