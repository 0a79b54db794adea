// What the handler of one effect works on: one channel with its cell, instrument and sample.
#pragma once

#include <cstdint>

#include "player/module/module.h"
#include "player/sequencer/channel_state.h"
#include "player/sequencer/effect_codes.h"
#include "player/sequencer/instrument_lookup.h"

namespace qor {

// A note 1..96 (or a stored value above the key-off note's, which plays the silent
// placeholder); neither "no note" nor the key-off note.
constexpr bool HasNote(const Cell& cell) {
    return cell.note != 0 && cell.note != NoteKeyOff;
}

// EDy with y > 0: the cell waits for tick y.
constexpr bool IsDelayedCell(const Cell& cell) {
    return IsExtendedEffect(cell, ExtendedEffect::NoteDelay) && LowNibble(cell.parameter) != 0;
}

// A parameter memory takes a value only when it is not 0.
constexpr void RememberNonZero(uint8_t& memory, uint8_t value) {
    if (value != 0) memory = value;
}

// A wave effect's xy (vibrato, tremolo): x the speed and y the depth, each remembered alone.
constexpr void RememberSpeedAndDepth(uint8_t parameter, uint8_t& speed, uint8_t& depth) {
    RememberNonZero(speed, HighNibble(parameter));
    RememberNonZero(depth, LowNibble(parameter));
}

// Periods and pannings that the music lets slide without a bound stop at +-2^30: far past
// anything audible, and an offset added to them can never overflow.
constexpr int32_t SlideLimit = 1 << 30;

constexpr int32_t UnboundedSlide(int32_t value, int32_t change) {
    const int64_t sum = static_cast<int64_t>(value) + change;
    if (sum > SlideLimit) return SlideLimit;
    if (sum < -SlideLimit) return -SlideLimit;
    return static_cast<int32_t>(sum);
}

// One channel on a row's first tick.
struct RowChannel {
    Module& module;
    Channel& channel;
    const Cell& cell;
    const Instrument& instrument;
    const Sample& sample;
    // Set by a position jump earlier in the row; a later pattern break keeps its order.
    bool& orderJump;
    // The cell slides to its note (3xx, 5xy or a 0xFy volume byte) instead of playing it.
    bool tonePortamento;
};

// One channel on a tick after the row's first. A delayed note selects its instrument and
// sample anew; the rest of the tick plays those.
struct TickChannel {
    Module& module;
    Channel& channel;
    const Cell& cell;
    InstrumentSelection selection;
};

}  // namespace qor
