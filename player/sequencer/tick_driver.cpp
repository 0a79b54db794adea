// One call per tick: tick 0 moves to the next row and reads it, the other ticks run the
// per-tick effects; a row lasts speed + patternDelayTicks ticks.
#include "player/sequencer/tick_driver.h"

#include <algorithm>

#include "player/sequencer/pattern_rows.h"
#include "player/sequencer/row_processing.h"
#include "player/sequencer/update_effects.h"

namespace qor {

namespace {

// Where the song goes on after its last order entry; a restart position outside the song
// starts it again from its first entry.
int32_t RestartOrder(const Module& module) {
    const int32_t restart = module.restartPosition;
    return restart >= 0 && restart < module.songLength ? restart : 0;
}

// The row after this one, when no effect of the row has chosen one. A jump or break to
// another order forgets the row of a pattern loop's last jump back; a pattern that runs out
// after such a jump starts the next order at that row.
void ChooseNextRow(Module& module) {
    if (module.nextOrder >= 0) module.loopBreakRow = 0;
    if (module.nextRow != -1) return;
    module.nextRow = module.row + 1;
    if (module.nextRow >= CurrentRowCount(module)) {
        module.nextOrder = module.orderPosition + 1;
        if (module.nextOrder >= module.songLength) module.nextOrder = RestartOrder(module);
        module.nextRow = module.loopBreakRow;
        module.loopBreakRow = 0;
    }
}

}  // namespace

void AdvanceTick(Module& module, SequencerState& state) {
    if (module.tick != 0) {
        UpdateEffects(module, state);
    } else {
        if (module.nextOrder >= 0) module.orderPosition = module.nextOrder;
        if (module.nextRow >= 0) module.row = module.nextRow;
        ProcessRow(module, state);
        ChooseNextRow(module);
    }
    ++module.tick;
    if (module.tick >= module.speed + module.patternDelayTicks) {
        module.tick = 0;
        module.patternDelayTicks = 0;
    }
}

uint32_t StartTick(Module& module, SequencerState& state) {
    AdvanceTick(module, state);
    return std::max<uint32_t>(module.samplesPerTick, 1);
}

}  // namespace qor
