// Where the current row's cells are, and how long the current pattern is.
#pragma once

#include <cstdint>

#include "player/module/module.h"

namespace qor {

// The pattern slot that the order table names at the current order position; null when
// that slot does not exist.
const Pattern* CurrentPattern(const Module& module);

// The rows of the current pattern; 0 when its slot does not exist.
int32_t CurrentRowCount(const Module& module);

// The cells of the current row, channel i at index i. Null when the row does nothing: the
// module has no channels, or the row's pattern slot is missing or holds no cells. A row at or past
// the pattern's end (or before its start) reads as a row of empty cells, so the cell array is never
// read outside its bounds.
const Cell* CurrentRowCells(const Module& module);

}  // namespace qor
