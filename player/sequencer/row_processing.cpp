// A row's first tick: every cell acts on its channel, in channel order, so that a later
// channel's jump or break overrides an earlier one's.
#include "player/sequencer/row_processing.h"

#include "player/sequencer/auto_vibrato.h"
#include "player/sequencer/effect_table.h"
#include "player/sequencer/envelopes.h"
#include "player/sequencer/instrument_lookup.h"
#include "player/sequencer/pattern_rows.h"
#include "player/sequencer/pitch.h"
#include "player/sequencer/voice_update.h"
#include "player/sequencer/volume_column.h"
#include "player/sequencer/volume_effects.h"

namespace qor {

namespace {

constexpr uint8_t VolumeColumnTonePortamento = 0xF;

// The cell as the row's first tick plays it: K00 is a key-off note whatever note is stored,
// and a delayed cell keeps its note, instrument and volume byte for its own tick.
Cell FirstTickCell(const Cell& stored) {
    Cell cell = stored;
    if (IsEffect(cell, Effect::KeyOff) && cell.parameter == 0) cell.note = NoteKeyOff;
    if (IsDelayedCell(cell)) {
        cell.note = 0;
        cell.instrument = 0;
        cell.volume = 0;
    }
    return cell;
}

// The note's finetune: an E5y beside the note gives (y x 16) - 128, otherwise the sample's.
int32_t NoteFinetune(const Cell& cell, const Sample& sample) {
    if (IsExtendedEffect(cell, ExtendedEffect::SetFinetune))
        return LowNibble(cell.parameter) * 16 - 128;
    return sample.finetune;
}

// The period of a cell's note with the sample's relative note and the channel's finetune. A
// tone portamento slides with the finetune the channel already has.
void ReadNote(Channel& channel, const Cell& cell, const Sample& sample, const Module& module,
              bool tonePortamento) {
    channel.realNote = static_cast<uint8_t>(cell.note + sample.relativeNote - 1);
    if (!tonePortamento) channel.finetune = NoteFinetune(cell, sample);
    channel.notePeriod = ModeNotePeriod(module, channel.realNote, channel.finetune);
    if (!tonePortamento) channel.period = channel.notePeriod;
    channel.updateFlags = UpdateTrigger;
}

// A 0xFy volume byte slides like 3xx, except beside a note delay (ED0 included), where the
// cell's note and instrument are taken as in a plain row. Beside ED0 the byte's first-tick
// action still keeps the sample from starting again: the playing one goes on at the period.
bool IsTonePortamentoRow(const Cell& cell) {
    if (IsEffect(cell, Effect::TonePortamento) ||
        IsEffect(cell, Effect::TonePortamentoVolumeSlide)) {
        return true;
    }
    return HighNibble(cell.volume) == VolumeColumnTonePortamento &&
           !IsExtendedEffect(cell, ExtendedEffect::NoteDelay);
}

// The note and instrument the channel plays from this row on, and their sample. A tone
// portamento slides to the cell's note: the channel keeps its note and instrument. Only an
// instrument beside a note changes the instrument: alone, or beside a key-off note, it
// resets the playing one.
InstrumentSelection TakeNoteAndInstrument(const Module& module, Channel& channel,
                                          const Cell& cell) {
    if (!IsTonePortamentoRow(cell)) {
        if (cell.instrument != 0 && HasNote(cell)) {
            channel.instrumentIndex = cell.instrument - 1;
        }
        if (HasNote(cell)) channel.note = cell.note - 1;
    }
    return SelectInstrument(module, channel);
}

// The row's note, key-off, instrument reset and volume column. The key-off comes first, so
// that an instrument or a volume in the same cell sets the volume again.
void StartRow(RowChannel& row) {
    Channel& channel = row.channel;
    const Cell& cell = row.cell;
    // The last tremolo offset stays in the volume when the tremolo ends.
    if (IsEffect(channel.lastEffect, Effect::Tremolo) && !IsEffect(cell, Effect::Tremolo)) {
        channel.volume += channel.volumeDelta;
    }
    channel.lastEffect = cell.effect;
    channel.volumeDelta = 0;
    channel.updateFlags = 0;
    if (HasNote(cell)) ReadNote(channel, cell, row.sample, row.module, row.tonePortamento);
    channel.periodDelta = 0;
    channel.updateFlags |= UpdateFrequency | UpdateVolume;
    // An instrument starts the multi retrig's count again, unless it is beside a key-off.
    if (cell.instrument != 0 && cell.note != NoteKeyOff) channel.retrigCounter = 0;
    if (cell.note == NoteKeyOff) KeyOff(channel, row.instrument);
    if (cell.instrument != 0) {
        if (cell.note == NoteKeyOff) {
            RecallSampleVolumeAndPanning(channel, row.sample);
        } else {
            ResetChannelNote(channel, row.sample);
        }
    }
    if (cell.volume != 0) ApplyVolumeColumn(channel, cell.volume, HasNote(cell));
    if (cell.note == NoteKeyOff) channel.keyReleased = 1;
}

void ProcessCell(Module& module, SequencerState& state, Channel& channel, const Cell& stored,
                 bool& orderJump) {
    const Cell cell = FirstTickCell(stored);
    const InstrumentSelection selection = TakeNoteAndInstrument(module, channel, cell);
    RowChannel row{module,
                   channel,
                   cell,
                   *selection.instrument,
                   *selection.sample,
                   orderJump,
                   IsTonePortamentoRow(cell)};
    StartRow(row);
    StepEnvelopes(channel, row.instrument);
    ApplyFadeout(channel, row.instrument);
    ApplyRowEffect(row);
    HoldTremorMute(channel);
    ApplyAutoVibrato(channel, row.instrument);
    UpdateVoice(channel, row.sample, module, state.voices);
}

}  // namespace

void ProcessRow(Module& module, SequencerState& state) {
    module.nextOrder = -1;
    module.nextRow = -1;
    bool orderJump = false;
    const Cell* cells = CurrentRowCells(module);
    if (cells == nullptr) return;
    const int channels = ProcessedChannelCount(module);
    for (int i = 0; i < channels; ++i) {
        ProcessCell(module, state, state.channels[i], cells[i], orderJump);
    }
}

}  // namespace qor
