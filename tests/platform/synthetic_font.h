// A text font made up for tests: every glyph differs from every other (rows 1 and 2 hold the
// byte's bits), and each has its top and bottom rows and its outer columns set, so that a
// glyph drawn in the wrong place, left behind or cut short shows.
#pragma once

#include <cstdint>

#include "platform/bitmap_font.h"

namespace qor::testing {

inline BitmapFont SyntheticFont() {
    BitmapFont font;
    for (int byte = 0; byte < 256; ++byte) {
        auto& glyph = font.glyphs[byte];
        glyph.fill(0x81);
        glyph[0] = 0xFF;
        glyph[CellHeight - 1] = 0xFF;
        glyph[1] = static_cast<uint8_t>(0x81 | (byte & 0x3F) << 1);
        glyph[2] = static_cast<uint8_t>(0x81 | (byte >> 6) << 1);
    }
    return font;
}

}  // namespace qor::testing
