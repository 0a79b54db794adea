/*
 * Finds the current pattern through the order table and points into its cells, stored row after
 * row. The row count and cell lookups both go through CurrentPattern, whose null they must handle.
 */
#include "player/sequencer/pattern_rows.h"

#include <cstddef>

#include "player/sequencer/channel_state.h"

namespace qor {

namespace {

constexpr Cell EmptyRow[ChannelLimit] = {};

}  // namespace

const Pattern* CurrentPattern(const Module& module) {
    if (module.patterns == nullptr) return nullptr;
    if (module.orderPosition < 0 || module.orderPosition >= OrderTableSize) return nullptr;
    const int slot = module.orderTable[module.orderPosition];
    if (slot >= module.patternSlotCount) return nullptr;
    return &module.patterns[slot];
}

int32_t CurrentRowCount(const Module& module) {
    const Pattern* pattern = CurrentPattern(module);
    return pattern == nullptr ? 0 : pattern->rowCount;
}

const Cell* CurrentRowCells(const Module& module) {
    const Pattern* pattern = CurrentPattern(module);
    if (pattern == nullptr || module.channelCount <= 0 || pattern->cells == nullptr) return nullptr;
    // Not null, because ProcessRow skips its channels on null, whereas empty cells still step
    // their envelopes and fade-outs.
    if (module.row < 0 || module.row >= pattern->rowCount) return EmptyRow;
    // With 4 channels, row 2 starts at cell 8.
    const size_t first = static_cast<size_t>(module.row) * static_cast<size_t>(module.channelCount);
    return pattern->cells + first;
}

}  // namespace qor
