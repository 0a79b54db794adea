// The flow effects: where the song goes on after this row, and how long the row lasts.
#include "player/sequencer/flow_effects.h"

namespace qor {

void PositionJump(RowChannel& row) {
    Module& module = row.module;
    module.nextRow = 0;
    module.nextOrder = row.cell.parameter >= module.songLength ? 0 : row.cell.parameter;
    row.orderJump = true;
}

void PatternBreak(RowChannel& row) {
    Module& module = row.module;
    // The two hex digits are read as decimal: 0x23 gives row 23, while 0x64 gives 64, above 63,
    // and so row 0.
    const int target = 10 * HighNibble(row.cell.parameter) + LowNibble(row.cell.parameter);
    module.nextRow = target > 63 ? 0 : target;
    // An order already chosen by PositionJump stands; only its row is replaced.
    if (!row.orderJump) module.nextOrder = module.orderPosition + 1;
    if (module.nextOrder >= module.songLength) module.nextOrder = 0;
}

void SpeedOrTempo(RowChannel& row) {
    const uint8_t value = row.cell.parameter;
    // 0x1F sets speed 31 and 0x20 tempo 32; a 0 is stored as speed 0.
    if (value < 32) {
        row.module.speed = value;
    } else {
        SetTempo(row.module, value);
    }
}

void PatternLoop(RowChannel& row, uint8_t y) {
    Channel& channel = row.channel;
    if (y == 0) {
        channel.patternLoopRow = row.module.row;
        return;
    }
    // With E62 the count goes 0, 2, 1, 0: two jumps back, then the song plays on, ready for a
    // fresh loop.
    channel.patternLoopCount = channel.patternLoopCount == 0 ? y : channel.patternLoopCount - 1;
    if (channel.patternLoopCount != 0) {
        row.module.nextRow = channel.patternLoopRow;
        row.module.loopBreakRow = channel.patternLoopRow;
    }
}

void PatternDelay(RowChannel& row, uint8_t y) {
    // Uses the speed as set so far: speed 6 with y = 2 gives 12 ticks.
    row.module.patternDelayTicks = row.module.speed * y;
}

}  // namespace qor
