// The effect codes of a cell: its effect byte (0..9 for effects 0 to 9, 10..35 for A to Z)
// and, for effect E, the high nibble of its parameter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "player/module/module.h"

namespace qor {

enum class Effect : uint8_t {
    Arpeggio = 0,                   // 0xy
    PortamentoUp = 1,               // 1xx
    PortamentoDown = 2,             // 2xx
    TonePortamento = 3,             // 3xx
    Vibrato = 4,                    // 4xy
    TonePortamentoVolumeSlide = 5,  // 5xy
    VibratoVolumeSlide = 6,         // 6xy
    Tremolo = 7,                    // 7xy
    SetPanning = 8,                 // 8xx
    SampleOffset = 9,               // 9xx
    VolumeSlide = 10,               // Axy
    PositionJump = 11,              // Bxx
    SetVolume = 12,                 // Cxx
    PatternBreak = 13,              // Dxx
    Extended = 14,                  // Exy
    SpeedOrTempo = 15,              // Fxx
    GlobalVolume = 16,              // Gxx
    GlobalVolumeSlide = 17,         // Hxy
    UnusedI,
    UnusedJ,
    KeyOff = 20,            // Kxx
    EnvelopePosition = 21,  // Lxx
    UnusedM,
    UnusedN,
    UnusedO,
    PanningSlide = 25,  // Pxy
    UnusedQ,
    MultiRetrig = 27,  // Rxy
    UnusedS,
    Tremor = 29,  // Txy
    UnusedU,
    UnusedV,
    UnusedW,
    ExtraFinePortamento = 33,  // Xxy
    UnusedY,
    UnusedZ,
};
constexpr size_t EffectCount = 36;
static_assert(static_cast<size_t>(Effect::UnusedZ) + 1 == EffectCount);

// Exy by x.
enum class ExtendedEffect : uint8_t {
    UnusedE0 = 0,
    FinePortamentoUp,    // E1y
    FinePortamentoDown,  // E2y
    Glissando,           // E3y, not played
    VibratoWaveform,     // E4y
    SetFinetune,         // E5y
    PatternLoop,         // E6y
    TremoloWaveform,     // E7y
    SetPanning,          // E8y
    Retrigger,           // E9y
    FineVolumeUp,        // EAy
    FineVolumeDown,      // EBy
    NoteCut,             // ECy
    NoteDelay,           // EDy
    PatternDelay,        // EEy
    UnusedEF,
};
constexpr size_t ExtendedEffectCount = 16;
static_assert(static_cast<size_t>(ExtendedEffect::UnusedEF) + 1 == ExtendedEffectCount);

// Xxy by x; other values of x do nothing.
enum class ExtraFineDirection : uint8_t {
    Up = 1,    // X1y
    Down = 2,  // X2y
};

constexpr uint8_t HighNibble(uint8_t value) {
    return value >> 4;
}
constexpr uint8_t LowNibble(uint8_t value) {
    return value & 0x0F;
}

// Whether an effect byte (a cell's, or one a channel kept) is the effect.
constexpr bool IsEffect(uint8_t code, Effect effect) {
    return code == static_cast<uint8_t>(effect);
}

constexpr bool IsEffect(const Cell& cell, Effect effect) {
    return IsEffect(cell.effect, effect);
}

// Whether the cell's effect is Exy with the extended effect as x.
constexpr bool IsExtendedEffect(const Cell& cell, ExtendedEffect effect) {
    return IsEffect(cell, Effect::Extended) &&
           HighNibble(cell.parameter) == static_cast<uint8_t>(effect);
}

// The extended effect of an Exy parameter.
constexpr ExtendedEffect ExtendedEffectOf(uint8_t parameter) {
    return static_cast<ExtendedEffect>(HighNibble(parameter));
}

// The place of a code in a table of EffectCount, ExtendedEffectCount or 16 entries.
constexpr size_t TableIndex(Effect effect) {
    return static_cast<size_t>(effect);
}
constexpr size_t TableIndex(ExtendedEffect effect) {
    return static_cast<size_t>(effect);
}
constexpr size_t TableIndex(uint8_t nibble) {
    return nibble;
}

// Whether a table of entries {code, ...} holds every code once, in order: entry i is that of
// the code at index i.
template <typename Entry, size_t Count>
constexpr bool InCodeOrder(const Entry (&entries)[Count]) {
    for (size_t i = 0; i < Count; ++i)
        if (TableIndex(entries[i].code) != i) return false;
    return true;
}

}  // namespace qor
