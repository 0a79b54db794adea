// Addresses in a line of text that a click opens: web addresses (http://, https://, www.) and
// e-mail addresses, as the glyphs of the line show them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor {

// One glyph of a line and the column it stands in (see ForEachLineGlyph).
struct PlacedGlyph {
    int64_t column = 0;
    uint8_t glyph = 0;
};

struct TextLink {
    int64_t column = 0;   // of its first glyph
    int64_t end = 0;      // the column after its last glyph
    std::string address;  // as it is opened: www. gets http://, an e-mail address mailto:
};

// The links among glyphs, in order. An address runs over ASCII glyphs that are neither
// spaces nor quotes nor angle brackets, without the punctuation that ends a sentence.
std::vector<TextLink> FindTextLinks(const std::vector<PlacedGlyph>& glyphs);

}  // namespace qor
