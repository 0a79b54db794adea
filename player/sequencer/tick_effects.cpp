// One handler per effect number for the ticks after a row's first.
#include "player/sequencer/tick_effects.h"

#include <algorithm>
#include <iterator>

#include "player/sequencer/effect_helpers.h"
#include "player/sequencer/envelopes.h"
#include "player/sequencer/voice_update.h"

namespace qor {

namespace {

using TickEffect = void (*)(TickChannel&);

constexpr int32_t LowestPortamentoPeriod = 56;

void NoEffect(TickChannel&) {}

// The offset in semitones of this tick, counted back from the end of the row's pass of
// `speed` ticks: the pass's last tick plays x, the one before y, the one before that the note
// itself (speed 6: none, y, x, none, y, x).
int ArpeggioOffset(const TickChannel& tick) {
    const int32_t speed = tick.module.speed;
    if (speed <= 0) return 0;
    const int offsets[3] = {0, HighNibble(tick.cell.parameter), LowNibble(tick.cell.parameter)};
    return offsets[(speed - tick.module.tick % speed) % 3];
}

void Arpeggio(TickChannel& tick) {
    if (tick.cell.parameter == 0) return;
    Channel& channel = tick.channel;
    const int offset = ArpeggioOffset(tick);
    if (offset != 0) {
        if ((tick.module.flags & ModuleLinearFrequencies) != 0) {
            channel.periodDelta = 64 * offset;
        } else {
            const int32_t finetune = channel.finetune;
            channel.periodDelta = NotePeriod(channel.realNote + offset, finetune) -
                                  NotePeriod(channel.realNote, finetune);
        }
    }
    channel.updateFlags |= UpdateFrequency;
}

void PortamentoUp(TickChannel& tick) {
    Channel& channel = tick.channel;
    channel.period = std::max(channel.period - 4 * channel.portaUpMemory, LowestPortamentoPeriod);
    channel.periodDelta = 0;
    channel.updateFlags |= UpdateFrequency;
}

void PortamentoDown(TickChannel& tick) {
    Channel& channel = tick.channel;
    channel.period = UnboundedSlide(channel.period, 4 * channel.portaDownMemory);
    channel.periodDelta = 0;
    channel.updateFlags |= UpdateFrequency;
}

void TonePortamento(TickChannel& tick) {
    ApplyTonePortamento(tick.channel);
}

void Vibrato(TickChannel& tick) {
    ApplyVibrato(tick.channel);
    AdvanceVibratoPosition(tick.channel);
}

void TonePortamentoVolumeSlide(TickChannel& tick) {
    ApplyTonePortamento(tick.channel);
    ApplyVolumeSlide(tick.channel);
}

void VibratoVolumeSlide(TickChannel& tick) {
    Vibrato(tick);
    ApplyVolumeSlide(tick.channel);
}

void Tremolo(TickChannel& tick) {
    ApplyTremolo(tick.channel);
    AdvanceTremoloPosition(tick.channel);
}

void VolumeSlide(TickChannel& tick) {
    ApplyVolumeSlide(tick.channel);
}

// Only a raise counts when both nibbles are set. No update bit: voices hear the new global
// volume at their next volume update.
void GlobalVolumeSlide(TickChannel& tick) {
    Module& module = tick.module;
    const uint8_t memory = module.globalVolumeSlideMemory;
    if (HighNibble(memory) != 0) {
        module.globalVolume = std::min(module.globalVolume + HighNibble(memory), 64);
    } else if (LowNibble(memory) != 0) {
        module.globalVolume = std::max(module.globalVolume - LowNibble(memory), 0);
    }
}

void PanningSlide(TickChannel& tick) {
    Channel& channel = tick.channel;
    const uint8_t memory = channel.panningSlideMemory;
    if (HighNibble(memory) != 0) {
        channel.panning = std::min(channel.panning + HighNibble(memory), 255);
    } else if (LowNibble(memory) != 0) {
        channel.panning = std::max(channel.panning - LowNibble(memory), 0);
    }
    channel.updateFlags |= UpdatePanning;
}

void MultiRetrig(TickChannel& tick) {
    ApplyMultiRetrigStep(tick.channel);
}

void Tremor(TickChannel& tick) {
    ApplyTremor(tick.channel);
}

// Index: the effect number.
constexpr TickEffect TickEffects[] = {
    Arpeggio,                   // 0
    PortamentoUp,               // 1
    PortamentoDown,             // 2
    TonePortamento,             // 3
    Vibrato,                    // 4
    TonePortamentoVolumeSlide,  // 5
    VibratoVolumeSlide,         // 6
    Tremolo,                    // 7
    NoEffect,                   // 8
    NoEffect,                   // 9
    VolumeSlide,                // A
    NoEffect,                   // B
    NoEffect,                   // C
    NoEffect,                   // D
    ApplyTickExtendedEffect,    // E
    NoEffect,                   // F
    NoEffect,                   // G
    GlobalVolumeSlide,          // H
    NoEffect,                   // I
    NoEffect,                   // J
    NoEffect,                   // K: ApplyTickKeyOff, before the envelopes
    NoEffect,                   // L
    NoEffect,                   // M
    NoEffect,                   // N
    NoEffect,                   // O
    PanningSlide,               // P
    NoEffect,                   // Q
    MultiRetrig,                // R
    NoEffect,                   // S
    Tremor,                     // T
    NoEffect,                   // U
    NoEffect,                   // V
    NoEffect,                   // W
    NoEffect,                   // X
    NoEffect,                   // Y
    NoEffect,                   // Z
};

static_assert(std::size(TickEffects) == EffectCount);

}  // namespace

void ApplyTickKeyOff(TickChannel& tick) {
    const uint8_t releaseTick = tick.cell.parameter;
    if (!IsEffect(tick.cell, Effect::KeyOff) || releaseTick == 0) return;
    if (tick.module.tick == releaseTick) KeyOff(tick.channel, *tick.selection.instrument);
}

void ApplyTickEffect(TickChannel& tick) {
    if (tick.cell.effect >= EffectCount) return;
    TickEffects[TableIndex(static_cast<Effect>(tick.cell.effect))](tick);
}

}  // namespace qor
