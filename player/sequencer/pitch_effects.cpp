// The pitch effects, each effect's first-tick handler beside its later-tick one. The
// parameter memories take a value only when it is not 0.
#include "player/sequencer/pitch_effects.h"

#include <algorithm>

#include "player/sequencer/pitch.h"
#include "player/sequencer/volume_effects.h"
#include "player/sequencer/waveforms.h"

namespace qor {

namespace {

constexpr int32_t LowestPortamentoPeriod = 56;

// The offset in semitones of this tick, counted back from the end of the row's pass of
// `speed` ticks: the pass's last tick plays x, the one before y, the one before that the note
// itself (speed 6: none, y, x, none, y, x).
int ArpeggioOffset(const TickChannel& tick) {
    const int32_t speed = tick.module.speed;
    if (speed <= 0) return 0;
    const int offsets[3] = {0, HighNibble(tick.cell.parameter), LowNibble(tick.cell.parameter)};
    return offsets[(speed - tick.module.tick % speed) % 3];
}

// Slides towards the period of the cell's note without retriggering; without a note the
// target stays. The auto-vibrato step sets the frequency bit again, so the voice still
// follows the period.
void StartTonePortamento(RowChannel& row) {
    Channel& channel = row.channel;
    if (HasNote(row.cell)) channel.portaTargetPeriod = channel.notePeriod;
    channel.updateFlags &= ~(UpdateFrequency | UpdateTrigger);
}

}  // namespace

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

void PortamentoUp(RowChannel& row) {
    RememberNonZero(row.channel.portaUpMemory, row.cell.parameter);
}

void PortamentoUp(TickChannel& tick) {
    Channel& channel = tick.channel;
    channel.period = std::max(channel.period - 4 * channel.portaUpMemory, LowestPortamentoPeriod);
    channel.periodDelta = 0;
    channel.updateFlags |= UpdateFrequency;
}

void PortamentoDown(RowChannel& row) {
    RememberNonZero(row.channel.portaDownMemory, row.cell.parameter);
}

void PortamentoDown(TickChannel& tick) {
    Channel& channel = tick.channel;
    channel.period = UnboundedSlide(channel.period, 4 * channel.portaDownMemory);
    channel.periodDelta = 0;
    channel.updateFlags |= UpdateFrequency;
}

void TonePortamento(RowChannel& row) {
    RememberNonZero(row.channel.portaSpeed, row.cell.parameter);
    StartTonePortamento(row);
}

void TonePortamento(TickChannel& tick) {
    ApplyTonePortamento(tick.channel);
}

void Vibrato(RowChannel& row) {
    RememberNonZero(row.channel.vibratoSpeed, HighNibble(row.cell.parameter));
    RememberNonZero(row.channel.vibratoDepth, LowNibble(row.cell.parameter));
    ApplyVibrato(row.channel);
}

void Vibrato(TickChannel& tick) {
    ApplyVibrato(tick.channel);
    AdvanceVibratoPosition(tick.channel);
}

void TonePortamentoVolumeSlide(RowChannel& row) {
    RememberNonZero(row.channel.volumeSlideMemory, row.cell.parameter);
    StartTonePortamento(row);
}

void TonePortamentoVolumeSlide(TickChannel& tick) {
    ApplyTonePortamento(tick.channel);
    ApplyVolumeSlide(tick.channel);
}

void VibratoVolumeSlide(RowChannel& row) {
    RememberNonZero(row.channel.volumeSlideMemory, row.cell.parameter);
    ApplyVibrato(row.channel);
}

void VibratoVolumeSlide(TickChannel& tick) {
    Vibrato(tick);
    ApplyVolumeSlide(tick.channel);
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

// Fine portamentos: four period units per step, once, without a bound.
void FinePortamentoUp(RowChannel& row, uint8_t y) {
    Channel& channel = row.channel;
    RememberNonZero(channel.finePortaUpMemory, y);
    channel.period = UnboundedSlide(channel.period, -4 * channel.finePortaUpMemory);
}

void FinePortamentoDown(RowChannel& row, uint8_t y) {
    Channel& channel = row.channel;
    RememberNonZero(channel.finePortaDownMemory, y);
    channel.period = UnboundedSlide(channel.period, 4 * channel.finePortaDownMemory);
}

void VibratoWaveform(RowChannel& row, uint8_t y) {
    row.channel.waveControl = (row.channel.waveControl & 0xF0) | y;
}

void ApplyTonePortamento(Channel& channel) {
    channel.updateFlags |= UpdateFrequency;
    if (channel.portaTargetPeriod == 0) return;
    const int64_t stride = 4 * int64_t{channel.portaSpeed};
    const int64_t period = channel.period;
    const int64_t target = channel.portaTargetPeriod;
    if (period < target) {
        channel.period = static_cast<int32_t>(std::min(period + stride, target));
    } else if (period > target) {
        channel.period = static_cast<int32_t>(std::max(period - stride, target));
    }
}

// The offset is a multiple of 4; it lowers the period while the position is negative.
void ApplyVibrato(Channel& channel) {
    const int32_t magnitude = WaveformMagnitude(channel.waveControl & 3, channel.vibratoPosition);
    const int32_t delta = ((magnitude * channel.vibratoDepth) >> 5) & ~3;
    channel.periodDelta = channel.vibratoPosition < 0 ? delta : -delta;
    channel.updateFlags |= UpdateFrequency;
}

void AdvanceVibratoPosition(Channel& channel) {
    channel.vibratoPosition = AdvanceWavePosition(channel.vibratoPosition, channel.vibratoSpeed);
}

}  // namespace qor
