// The pitch primitives: the power of two behind note periods and linear frequencies, and
// the period of a note.
#pragma once

#include <cstdint>

#include "player/module/module.h"

namespace qor {

// 13.375 x 2^(x/12), rounded to single precision.
float ScaledExp2(float x);

// Amiga-mode period of a 0-based note with a finetune of -128..127.
int32_t NotePeriod(int32_t note, int32_t finetune);

// The period of a 0-based note with a finetune in the module's frequency mode: linear
// 7680 - 64 x note - finetune / 2 (truncating), or the Amiga period.
int32_t ModeNotePeriod(const Module& module, uint8_t note, int32_t finetune);

}  // namespace qor
