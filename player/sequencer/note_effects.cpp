// The note effects, each effect's first-tick handler beside its later-tick one. The multi
// retrig Rxy keeps a counter of the ticks since the last retrigger and has a volume action
// by x: every action but 0 holds the result to 0..64; action 0 leaves even a volume above 64
// alone and updates nothing.
#include "player/sequencer/note_effects.h"

#include <algorithm>

#include "player/sequencer/envelopes.h"
#include "player/sequencer/instrument_lookup.h"
#include "player/sequencer/pitch.h"

namespace qor {

namespace {

using VolumeAction = int32_t (*)(int32_t volume);

constexpr VolumeAction VolumeActions[16] = {
    nullptr,                              // 0
    [](int32_t v) { return v - 1; },      // 1
    [](int32_t v) { return v - 2; },      // 2
    [](int32_t v) { return v - 4; },      // 3
    [](int32_t v) { return v - 8; },      // 4
    [](int32_t v) { return v - 16; },     // 5
    [](int32_t v) { return 2 * v / 3; },  // 6
    [](int32_t v) { return v >> 1; },     // 7
    [](int32_t v) { return v; },          // 8
    [](int32_t v) { return v + 1; },      // 9
    [](int32_t v) { return v + 2; },      // 10
    [](int32_t v) { return v + 4; },      // 11
    [](int32_t v) { return v + 8; },      // 12
    [](int32_t v) { return v + 16; },     // 13
    [](int32_t v) { return 3 * v / 2; },  // 14
    [](int32_t v) { return 2 * v; },      // 15
};

void ApplyRetrigVolumeAction(Channel& channel, uint8_t action) {
    if (action >= 16 || VolumeActions[action] == nullptr) return;
    channel.volume = std::clamp(VolumeActions[action](channel.volume), 0, 64);
    channel.updateFlags |= UpdateVolume;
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

}  // namespace

// The offset belongs to the note of its own cell: it starts that note from frame 256 x the
// memory (the trigger silences a note whose offset lies past the sample's end). Without a
// note, or when the note is a tone-portamento target, nothing happens, memory included.
void SampleOffset(RowChannel& row) {
    if (!HasNote(row.cell) || row.tonePortamento) return;
    Channel& channel = row.channel;
    if (row.cell.parameter != 0) channel.sampleOffsetMemory = row.cell.parameter;
    channel.voice->startOffset = channel.sampleOffsetMemory * 256;
}

void ApplyTickKeyOff(TickChannel& tick) {
    const uint8_t releaseTick = tick.cell.parameter;
    if (!IsEffect(tick.cell, Effect::KeyOff) || releaseTick == 0) return;
    if (tick.module.tick == releaseTick) KeyOff(tick.channel, *tick.selection.instrument);
}

void EnvelopePosition(RowChannel& row) {
    SetEnvelopePositions(row.channel, row.instrument, row.cell.parameter);
}

// The first tick counts towards the interval unless the cell's volume byte sets a volume
// above 0 (0x11..0x50).
void MultiRetrig(RowChannel& row) {
    if (row.cell.parameter != 0) {
        row.channel.retrigVolumeAction = HighNibble(row.cell.parameter);
        row.channel.retrigInterval = LowNibble(row.cell.parameter);
    }
    const bool setsVolume = row.cell.volume >= 0x11 && row.cell.volume <= 0x50;
    if (!setsVolume) ApplyMultiRetrigStep(row.channel);
}

void MultiRetrig(TickChannel& tick) {
    ApplyMultiRetrigStep(tick.channel);
}

// E90 without a note starts the playing note again at once; E9y with y > 0 retriggers on
// the later ticks.
void Retrigger(RowChannel& row, uint8_t y) {
    if (y != 0 || row.cell.note != 0) return;
    row.channel.updateFlags |= UpdateFrequency | UpdateVolume | UpdateTrigger;
}

void Retrigger(TickChannel& tick, uint8_t y) {
    if (y == 0 || tick.module.tick % y != 0) return;
    tick.channel.updateFlags |= UpdateFrequency | UpdateVolume | UpdateTrigger;
}

// EC0 cuts at once; ECy with y > 0 cuts on tick y.
void NoteCut(RowChannel& row, uint8_t y) {
    if (y != 0) return;
    row.channel.volume = 0;
    row.channel.updateFlags |= UpdateVolume;
}

void NoteCut(TickChannel& tick, uint8_t y) {
    if (tick.module.tick != y) return;
    tick.channel.volume = 0;
    tick.channel.updateFlags |= UpdateVolume;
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

// The counter counts this tick; once it reaches the interval the note starts again and the
// count begins anew. With an interval of 0 it counts on without ever retriggering.
void ApplyMultiRetrigStep(Channel& channel) {
    uint8_t count = static_cast<uint8_t>(channel.retrigCounter + 1);
    if (channel.retrigInterval != 0 && count >= channel.retrigInterval) {
        count = 0;
        ApplyRetrigVolumeAction(channel, channel.retrigVolumeAction);
        channel.updateFlags |= UpdateTrigger;
    }
    channel.retrigCounter = count;
}

}  // namespace qor
