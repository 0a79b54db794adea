// How wide a text is: the columns of its widest line, tabs expanded.
#pragma once

#include <cstdint>

#include "text/text_encoding.h"
#include "text/text_lines.h"

namespace qor {

// The columns from the start of the widest indexed line to the end of its last glyph (a tab
// at a line's end adds nothing).
int64_t WidestLineColumns(const EncodedText& text, const TextLines& lines);

}  // namespace qor
