// The Exy sub-effects on a row's first tick, one handler per x.
#include <algorithm>
#include <iterator>

#include "player/sequencer/tick0_effects.h"

namespace qor {

namespace {

using RowExtendedEffect = void (*)(RowChannel&, uint8_t y);

void Nothing(RowChannel&, uint8_t) {}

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

void PatternLoop(RowChannel& row, uint8_t y) {
    Channel& channel = row.channel;
    if (y == 0) {
        channel.patternLoopRow = row.module.row;
        return;
    }
    channel.patternLoopCount = channel.patternLoopCount == 0 ? y : channel.patternLoopCount - 1;
    if (channel.patternLoopCount != 0) row.module.nextRow = channel.patternLoopRow;
}

void TremoloWaveform(RowChannel& row, uint8_t y) {
    row.channel.waveControl = static_cast<uint8_t>((row.channel.waveControl & 0x0F) | (y << 4));
}

void SetCoarsePanning(RowChannel& row, uint8_t y) {
    row.channel.panning = y * 16;
    row.channel.updateFlags |= UpdatePanning;
}

// E90 without a note starts the playing note again at once; E9y with y > 0 retriggers on
// the later ticks.
void Retrigger(RowChannel& row, uint8_t y) {
    if (y != 0 || row.cell.note != 0) return;
    row.channel.updateFlags |= UpdateFrequency | UpdateVolume | UpdateTrigger;
}

// The fine volume slides keep a memory each; as volume commands they end a tremor's mute.
void FineVolumeUp(RowChannel& row, uint8_t y) {
    Channel& channel = row.channel;
    RememberNonZero(channel.fineVolumeSlideMemory, y);
    channel.volume = std::min(channel.volume + channel.fineVolumeSlideMemory, 64);
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

void FineVolumeDown(RowChannel& row, uint8_t y) {
    Channel& channel = row.channel;
    RememberNonZero(channel.fineVolumeDownMemory, y);
    channel.volume = std::max(channel.volume - channel.fineVolumeDownMemory, 0);
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

// EC0 cuts at once; ECy with y > 0 cuts on tick y.
void NoteCut(RowChannel& row, uint8_t y) {
    if (y != 0) return;
    row.channel.volume = 0;
    row.channel.updateFlags |= UpdateVolume;
}

void PatternDelay(RowChannel& row, uint8_t y) {
    row.module.patternDelayTicks = row.module.speed * y;
}

// Index: x. E3y (glissando) is not played; EDy has emptied the row's cell and plays it on
// tick y.
constexpr RowExtendedEffect RowExtendedEffects[] = {
    Nothing,             // E0
    FinePortamentoUp,    // E1
    FinePortamentoDown,  // E2
    Nothing,             // E3
    VibratoWaveform,     // E4
    Nothing,             // E5 set finetune: taken with the cell's note
    PatternLoop,         // E6
    TremoloWaveform,     // E7
    SetCoarsePanning,    // E8
    Retrigger,           // E9
    FineVolumeUp,        // EA
    FineVolumeDown,      // EB
    NoteCut,             // EC
    Nothing,             // ED note delay
    PatternDelay,        // EE
    Nothing,             // EF
};

static_assert(std::size(RowExtendedEffects) == ExtendedEffectCount);

}  // namespace

void ApplyRowExtendedEffect(RowChannel& row) {
    const size_t index = TableIndex(ExtendedEffectOf(row.cell.parameter));
    RowExtendedEffects[index](row, LowNibble(row.cell.parameter));
}

}  // namespace qor
