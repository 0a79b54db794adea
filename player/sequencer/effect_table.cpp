// One list of every effect with its first-tick and later-tick handlers, from the effect
// families; the list, in code order, is the table the effect code indexes.
#include "player/sequencer/effect_table.h"

#include <iterator>

#include "player/sequencer/flow_effects.h"
#include "player/sequencer/note_effects.h"
#include "player/sequencer/pitch_effects.h"
#include "player/sequencer/volume_effects.h"

namespace qor {

namespace {

using RowHandler = void (*)(RowChannel&);
using TickHandler = void (*)(TickChannel&);
using RowExtendedHandler = void (*)(RowChannel&, uint8_t y);
using TickExtendedHandler = void (*)(TickChannel&, uint8_t y);

struct EffectEntry {
    Effect code;
    RowHandler tick0;     // null: nothing on the row's first tick
    TickHandler perTick;  // null: nothing on the later ticks
};

struct ExtendedEffectEntry {
    ExtendedEffect code;
    RowExtendedHandler tick0;
    TickExtendedHandler perTick;
};

// E3y (glissando) is not played; E5y is taken with the cell's note and EDy has emptied the
// row's cell, which it plays on tick y.
constexpr ExtendedEffectEntry ExtendedEffects[] = {
    {ExtendedEffect::UnusedE0, nullptr, nullptr},
    {ExtendedEffect::FinePortamentoUp, FinePortamentoUp, nullptr},
    {ExtendedEffect::FinePortamentoDown, FinePortamentoDown, nullptr},
    {ExtendedEffect::Glissando, nullptr, nullptr},
    {ExtendedEffect::VibratoWaveform, VibratoWaveform, nullptr},
    {ExtendedEffect::SetFinetune, nullptr, nullptr},
    {ExtendedEffect::PatternLoop, PatternLoop, nullptr},
    {ExtendedEffect::TremoloWaveform, TremoloWaveform, nullptr},
    {ExtendedEffect::SetPanning, SetCoarsePanning, nullptr},
    {ExtendedEffect::Retrigger, Retrigger, Retrigger},
    {ExtendedEffect::FineVolumeUp, FineVolumeUp, nullptr},
    {ExtendedEffect::FineVolumeDown, FineVolumeDown, nullptr},
    {ExtendedEffect::NoteCut, NoteCut, NoteCut},
    {ExtendedEffect::NoteDelay, nullptr, NoteDelay},
    {ExtendedEffect::PatternDelay, PatternDelay, nullptr},
    {ExtendedEffect::UnusedEF, nullptr, nullptr},
};
static_assert(std::size(ExtendedEffects) == ExtendedEffectCount && InCodeOrder(ExtendedEffects));

void Extended(RowChannel& row) {
    const ExtendedEffectEntry& entry =
        ExtendedEffects[TableIndex(ExtendedEffectOf(row.cell.parameter))];
    if (entry.tick0 != nullptr) entry.tick0(row, LowNibble(row.cell.parameter));
}

void Extended(TickChannel& tick) {
    const ExtendedEffectEntry& entry =
        ExtendedEffects[TableIndex(ExtendedEffectOf(tick.cell.parameter))];
    if (entry.perTick != nullptr) entry.perTick(tick, LowNibble(tick.cell.parameter));
}

// Kxx: K00 is read as a key-off note on the first tick; Kxx with xx > 0 releases the key by
// ApplyTickKeyOff, before the envelopes step.
constexpr EffectEntry Effects[] = {
    {Effect::Arpeggio, nullptr, Arpeggio},
    {Effect::PortamentoUp, PortamentoUp, PortamentoUp},
    {Effect::PortamentoDown, PortamentoDown, PortamentoDown},
    {Effect::TonePortamento, TonePortamento, TonePortamento},
    {Effect::Vibrato, Vibrato, Vibrato},
    {Effect::TonePortamentoVolumeSlide, TonePortamentoVolumeSlide, TonePortamentoVolumeSlide},
    {Effect::VibratoVolumeSlide, VibratoVolumeSlide, VibratoVolumeSlide},
    {Effect::Tremolo, Tremolo, Tremolo},
    {Effect::SetPanning, SetPanning, nullptr},
    {Effect::SampleOffset, SampleOffset, nullptr},
    {Effect::VolumeSlide, VolumeSlide, VolumeSlide},
    {Effect::PositionJump, PositionJump, nullptr},
    {Effect::SetVolume, SetVolume, nullptr},
    {Effect::PatternBreak, PatternBreak, nullptr},
    {Effect::Extended, Extended, Extended},
    {Effect::SpeedOrTempo, SpeedOrTempo, nullptr},
    {Effect::GlobalVolume, GlobalVolume, nullptr},
    {Effect::GlobalVolumeSlide, GlobalVolumeSlide, GlobalVolumeSlide},
    {Effect::UnusedI, nullptr, nullptr},
    {Effect::UnusedJ, nullptr, nullptr},
    {Effect::KeyOff, nullptr, nullptr},
    {Effect::EnvelopePosition, EnvelopePosition, nullptr},
    {Effect::UnusedM, nullptr, nullptr},
    {Effect::UnusedN, nullptr, nullptr},
    {Effect::UnusedO, nullptr, nullptr},
    {Effect::PanningSlide, PanningSlide, PanningSlide},
    {Effect::UnusedQ, nullptr, nullptr},
    {Effect::MultiRetrig, MultiRetrig, MultiRetrig},
    {Effect::UnusedS, nullptr, nullptr},
    {Effect::Tremor, Tremor, Tremor},
    {Effect::UnusedU, nullptr, nullptr},
    {Effect::UnusedV, nullptr, nullptr},
    {Effect::UnusedW, nullptr, nullptr},
    {Effect::ExtraFinePortamento, ExtraFinePortamento, nullptr},
    {Effect::UnusedY, nullptr, nullptr},
    {Effect::UnusedZ, nullptr, nullptr},
};
static_assert(std::size(Effects) == EffectCount && InCodeOrder(Effects));

}  // namespace

void ApplyRowEffect(RowChannel& row) {
    if (row.cell.effect >= EffectCount) return;
    const EffectEntry& entry = Effects[TableIndex(static_cast<Effect>(row.cell.effect))];
    if (entry.tick0 != nullptr) entry.tick0(row);
}

void ApplyTickEffect(TickChannel& tick) {
    if (tick.cell.effect >= EffectCount) return;
    const EffectEntry& entry = Effects[TableIndex(static_cast<Effect>(tick.cell.effect))];
    if (entry.perTick != nullptr) entry.perTick(tick);
}

}  // namespace qor
