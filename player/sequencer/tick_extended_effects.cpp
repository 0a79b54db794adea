// The Exy sub-effects on the ticks after a row's first, one handler per x.
#include "player/sequencer/effect_helpers.h"
#include "player/sequencer/envelopes.h"
#include "player/sequencer/instrument_lookup.h"
#include "player/sequencer/tick_effects.h"
#include "player/sequencer/voice_update.h"

namespace qor {

namespace {

using TickExtendedEffect = void (*)(TickChannel&, uint8_t y);

void Nothing(TickChannel&, uint8_t) {}

void Retrigger(TickChannel& tick, uint8_t y) {
    if (y == 0 || tick.module.tick % y != 0) return;
    tick.channel.updateFlags |= UpdateFrequency | UpdateVolume | UpdateTrigger;
}

void NoteCut(TickChannel& tick, uint8_t y) {
    if (tick.module.tick != y) return;
    tick.channel.volume = 0;
    tick.channel.updateFlags |= UpdateVolume;
}

// The note, instrument and key-off of a delayed cell. Without a note the channel's last note
// starts again, with the sample's finetune.
void StartDelayedNote(TickChannel& tick) {
    Channel& channel = tick.channel;
    const Cell& cell = tick.cell;
    if (cell.instrument != 0 && cell.note != NoteKeyOff) {
        channel.instrumentIndex = cell.instrument - 1;
    }
    if (HasNote(cell)) channel.note = cell.note - 1;
    tick.selection = SelectInstrument(tick.module, channel);
    if (cell.note == NoteKeyOff) {
        KeyOff(channel, *tick.selection.instrument);
        return;
    }
    const Sample& sample = *tick.selection.sample;
    const int note = cell.note == 0 ? channel.note + 1 : cell.note;
    channel.realNote = static_cast<uint8_t>(note + sample.relativeNote - 1);
    channel.finetune = sample.finetune;
    channel.notePeriod = ModeNotePeriod(tick.module, channel.realNote, channel.finetune);
    channel.period = channel.notePeriod;
    channel.updateFlags |= UpdateFrequency | UpdateVolume | UpdateTrigger;
}

// The volume byte of a delayed cell acts only as a set volume or a set panning; a panning
// beside a key-off is ignored. The slides already ran on this tick.
void ApplyDelayedVolumeByte(Channel& channel, const Cell& cell) {
    const uint8_t volumeByte = cell.volume;
    if (volumeByte >= 0x10 && volumeByte <= 0x50) {
        channel.volume = volumeByte - 0x10;
        channel.tremorMuted = 0;
        channel.updateFlags |= UpdateVolume;
    } else if (HighNibble(volumeByte) == 0xC && cell.note != NoteKeyOff) {
        channel.panning = LowNibble(volumeByte) * 16;
        channel.updateFlags |= UpdatePanning;
    }
}

// EDy plays the cell held back on tick 0 on tick y of each pass of the row. The instrument
// state restarts; the volume and panning stay unless the cell names an instrument. A delayed
// key-off therefore leaves the key held with the envelopes restarted.
void NoteDelay(TickChannel& tick, uint8_t y) {
    const Module& module = tick.module;
    if (y == 0 || module.speed <= 0 || module.tick % module.speed != y) return;
    Channel& channel = tick.channel;
    StartDelayedNote(tick);
    channel.retrigCounter = 0;
    const int32_t volume = channel.volume;
    const int32_t panning = channel.panning;
    ResetChannelNote(channel, *tick.selection.sample);
    if (tick.cell.instrument == 0) {
        channel.volume = volume;
        channel.panning = panning;
    }
    StepEnvelopes(channel, *tick.selection.instrument);
    ApplyDelayedVolumeByte(channel, tick.cell);
}

// Index: x.
constexpr TickExtendedEffect TickExtendedEffects[] = {
    Nothing,    // E0
    Nothing,    // E1 fine portamento up
    Nothing,    // E2 fine portamento down
    Nothing,    // E3
    Nothing,    // E4 vibrato waveform
    Nothing,    // E5 set finetune
    Nothing,    // E6 pattern loop
    Nothing,    // E7 tremolo waveform
    Nothing,    // E8 set panning
    Retrigger,  // E9
    Nothing,    // EA fine volume up
    Nothing,    // EB fine volume down
    NoteCut,    // EC
    NoteDelay,  // ED
    Nothing,    // EE pattern delay
    Nothing,    // EF
};

static_assert(std::size(TickExtendedEffects) == ExtendedEffectCount);

}  // namespace

void ApplyTickExtendedEffect(TickChannel& tick) {
    const size_t index = TableIndex(ExtendedEffectOf(tick.cell.parameter));
    TickExtendedEffects[index](tick, LowNibble(tick.cell.parameter));
}

}  // namespace qor
