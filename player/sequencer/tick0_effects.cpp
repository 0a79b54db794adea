// One handler per effect number; the parameter memories take a value only when it is not 0.
#include "player/sequencer/tick0_effects.h"

#include <algorithm>
#include <iterator>

#include "player/sequencer/effect_helpers.h"

namespace qor {

namespace {

using RowEffect = void (*)(RowChannel&);

void NoEffect(RowChannel&) {}

void PortamentoUp(RowChannel& row) {
    RememberNonZero(row.channel.portaUpMemory, row.cell.parameter);
}

void PortamentoDown(RowChannel& row) {
    RememberNonZero(row.channel.portaDownMemory, row.cell.parameter);
}

// Slides towards the period of the cell's note without retriggering; without a note the
// target stays. The auto-vibrato step sets the frequency bit again, so the voice still
// follows the period.
void StartTonePortamento(RowChannel& row) {
    Channel& channel = row.channel;
    if (HasNote(row.cell)) channel.portaTargetPeriod = channel.notePeriod;
    channel.updateFlags &= ~(UpdateFrequency | UpdateTrigger);
}

void TonePortamento(RowChannel& row) {
    RememberNonZero(row.channel.portaSpeed, row.cell.parameter);
    StartTonePortamento(row);
}

void Vibrato(RowChannel& row) {
    RememberNonZero(row.channel.vibratoSpeed, HighNibble(row.cell.parameter));
    RememberNonZero(row.channel.vibratoDepth, LowNibble(row.cell.parameter));
    ApplyVibrato(row.channel);
}

void TonePortamentoVolumeSlide(RowChannel& row) {
    RememberNonZero(row.channel.volumeSlideMemory, row.cell.parameter);
    StartTonePortamento(row);
}

void VibratoVolumeSlide(RowChannel& row) {
    RememberNonZero(row.channel.volumeSlideMemory, row.cell.parameter);
    ApplyVibrato(row.channel);
}

// The offset applies from the first tick; the position moves on the later ticks only.
void Tremolo(RowChannel& row) {
    RememberNonZero(row.channel.tremoloSpeed, HighNibble(row.cell.parameter));
    RememberNonZero(row.channel.tremoloDepth, LowNibble(row.cell.parameter));
    ApplyTremolo(row.channel);
}

void SetPanning(RowChannel& row) {
    row.channel.panning = row.cell.parameter;
    row.channel.updateFlags |= UpdatePanning;
}

// The offset belongs to the note of its own cell: it starts that note from frame 256 x the
// memory (the trigger silences a note whose offset lies past the sample's end). Without a
// note, or when the note is a tone-portamento target, nothing happens, memory included.
void SampleOffset(RowChannel& row) {
    if (!HasNote(row.cell) || row.tonePortamento) return;
    Channel& channel = row.channel;
    if (row.cell.parameter != 0) channel.sampleOffsetMemory = row.cell.parameter;
    channel.voice->startOffset = channel.sampleOffsetMemory * 256;
}

void VolumeSlide(RowChannel& row) {
    RememberNonZero(row.channel.volumeSlideMemory, row.cell.parameter);
}

void PositionJump(RowChannel& row) {
    Module& module = row.module;
    module.nextRow = 0;
    module.nextOrder = row.cell.parameter >= module.songLength ? 0 : row.cell.parameter;
    row.orderJump = true;
}

// Setting the volume ends a tremor's mute.
void SetVolume(RowChannel& row) {
    row.channel.volume = row.cell.parameter;
    row.channel.tremorMuted = 0;
    row.channel.updateFlags |= UpdateVolume;
}

void PatternBreak(RowChannel& row) {
    Module& module = row.module;
    const int target = 10 * HighNibble(row.cell.parameter) + LowNibble(row.cell.parameter);
    module.nextRow = target > 63 ? 0 : target;
    if (!row.orderJump) module.nextOrder = module.orderPosition + 1;
    if (module.nextOrder >= module.songLength) module.nextOrder = 0;
}

void SpeedOrTempo(RowChannel& row) {
    const uint8_t value = row.cell.parameter;
    if (value < 32) {
        row.module.speed = value;
    } else {
        SetTempo(row.module, value);
    }
}

void GlobalVolume(RowChannel& row) {
    row.module.globalVolume = std::min<int32_t>(row.cell.parameter, 64);
    row.channel.updateFlags |= UpdateVolume;
}

void GlobalVolumeSlide(RowChannel& row) {
    RememberNonZero(row.module.globalVolumeSlideMemory, row.cell.parameter);
}

void EnvelopePosition(RowChannel& row) {
    SetVolumeEnvelopePosition(row.channel, row.instrument, row.cell.parameter);
}

void PanningSlide(RowChannel& row) {
    if (row.cell.parameter == 0) return;
    row.channel.panningSlideMemory = row.cell.parameter;
    row.channel.updateFlags |= UpdatePanning;
}

// The first tick counts towards the interval unless the cell uses its volume column.
void MultiRetrig(RowChannel& row) {
    if (row.cell.parameter != 0) {
        row.channel.retrigVolumeAction = HighNibble(row.cell.parameter);
        row.channel.retrigInterval = LowNibble(row.cell.parameter);
    }
    if (row.cell.volume == 0) ApplyMultiRetrigStep(row.channel);
}

// Only the phase lengths: the tremor counts on the later ticks.
void Tremor(RowChannel& row) {
    if (row.cell.parameter == 0) return;
    row.channel.tremorOn = HighNibble(row.cell.parameter);
    row.channel.tremorOff = LowNibble(row.cell.parameter);
}

// X1y and X2y: extra fine portamentos, one period unit per step, without a bound.
void ExtraFinePortamento(RowChannel& row) {
    Channel& channel = row.channel;
    const uint8_t value = LowNibble(row.cell.parameter);
    switch (static_cast<ExtraFineDirection>(HighNibble(row.cell.parameter))) {
        case ExtraFineDirection::Up:
            RememberNonZero(channel.extraFineUpMemory, value);
            channel.period = UnboundedSlide(channel.period, -channel.extraFineUpMemory);
            break;
        case ExtraFineDirection::Down:
            RememberNonZero(channel.extraFineDownMemory, value);
            channel.period = UnboundedSlide(channel.period, channel.extraFineDownMemory);
            break;
        default:
            break;
    }
}

// Index: the effect number. K00 is read as a key-off note; Kxx with xx > 0 releases the key
// on tick xx.
constexpr RowEffect RowEffects[] = {
    NoEffect,                   // 0 arpeggio
    PortamentoUp,               // 1
    PortamentoDown,             // 2
    TonePortamento,             // 3
    Vibrato,                    // 4
    TonePortamentoVolumeSlide,  // 5
    VibratoVolumeSlide,         // 6
    Tremolo,                    // 7
    SetPanning,                 // 8
    SampleOffset,               // 9
    VolumeSlide,                // A
    PositionJump,               // B
    SetVolume,                  // C
    PatternBreak,               // D
    ApplyRowExtendedEffect,     // E
    SpeedOrTempo,               // F
    GlobalVolume,               // G
    GlobalVolumeSlide,          // H
    NoEffect,                   // I
    NoEffect,                   // J
    NoEffect,                   // K
    EnvelopePosition,           // L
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
    ExtraFinePortamento,        // X
    NoEffect,                   // Y
    NoEffect,                   // Z
};

static_assert(std::size(RowEffects) == EffectCount);

}  // namespace

void ApplyRowEffect(RowChannel& row) {
    if (row.cell.effect >= EffectCount) return;
    RowEffects[TableIndex(static_cast<Effect>(row.cell.effect))](row);
}

}  // namespace qor
