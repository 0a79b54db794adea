// The Exy sub-effects on the ticks after a row's first, one handler per x.
#include "player/sequencer/effect_helpers.h"
#include "player/sequencer/tick_effects.h"

namespace qor {

namespace {

using ExtendedEffect = void (*)(TickChannel&, uint8_t y);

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

// The delayed note starts with this tick's sample, its default volume and panning (then
// the volume column), whether or not the cell names an instrument. Until then the voice
// is left alone.
void NoteDelay(TickChannel& tick, uint8_t y) {
    Channel& channel = tick.channel;
    if (tick.module.tick != y) {
        channel.updateFlags &= ~(UpdateFrequency | UpdateVolume | UpdatePanning | UpdateTrigger);
        return;
    }
    ResetChannelNote(channel, tick.sample);
    channel.period = channel.notePeriod;
    channel.updateFlags |= UpdateFrequency;
    if (tick.cell.volume != 0) ApplyVolumeColumn(channel, tick.cell.volume);
    channel.updateFlags |= UpdateTrigger;
}

// Index: x.
constexpr ExtendedEffect ExtendedEffects[16] = {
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

}  // namespace

void ApplyTickExtendedEffect(TickChannel& tick) {
    ExtendedEffects[HighNibble(tick.cell.parameter)](tick, LowNibble(tick.cell.parameter));
}

}  // namespace qor
