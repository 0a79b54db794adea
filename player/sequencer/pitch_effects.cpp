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

constexpr int64_t LinearNoteZeroPeriod = 7680;
constexpr int64_t LinearSemitone = 64;
constexpr int32_t AmigaNoteSearchEnd = 255;
// Half a semitone, in finetune units.
constexpr int32_t HalfSemitoneFinetune = 64;

// Which of the three arpeggio steps this tick plays, counted back from the end of the row's
// pass of `speed` ticks: 0 the note itself, 1 the x offset, 2 the y offset (speed 6: 0, 2, 1,
// 0, 2, 1).
int ArpeggioStep(const TickChannel& tick) {
    const int32_t speed = tick.module.speed;
    if (speed <= 0) return 0;
    return (speed - tick.module.tick % speed) % 3;
}

int64_t FloorDivide(int64_t numerator, int64_t denominator) {
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

// The arpeggio plays `offset` semitones above the note nearest the period, whatever slide
// moved it off the grid; half-way goes to the lower note. Linear: the grid of the channel's
// finetune, 64 periods a semitone.
int32_t LinearArpeggioDelta(int32_t period, int32_t finetune, int offset) {
    const int64_t grid = LinearNoteZeroPeriod - finetune / 2;
    const int64_t nearest = FloorDivide(grid - period + LinearSemitone / 2 - 1, LinearSemitone);
    return static_cast<int32_t>(period - (grid - LinearSemitone * (nearest + offset)));
}

// Amiga: the nearest note is the first whose half-semitone-higher period the period reaches.
int32_t AmigaArpeggioDelta(int32_t period, int32_t finetune, int offset) {
    int32_t nearest = 0;
    while (nearest < AmigaNoteSearchEnd &&
           period < NotePeriod(nearest, finetune + HalfSemitoneFinetune)) {
        ++nearest;
    }
    return static_cast<int32_t>(int64_t{NotePeriod(nearest + offset, finetune)} - period);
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
    const int step = ArpeggioStep(tick);
    if (step != 0) {
        const int offset =
            step == 1 ? HighNibble(tick.cell.parameter) : LowNibble(tick.cell.parameter);
        if ((tick.module.flags & ModuleLinearFrequencies) != 0) {
            channel.periodDelta = LinearArpeggioDelta(channel.period, channel.finetune, offset);
        } else {
            channel.periodDelta = AmigaArpeggioDelta(channel.period, channel.finetune, offset);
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
