/*
 * Scans the glyphs of a line from left to right and collects the stretches that read as web or
 * e-mail addresses. At each position FindTextLinks tries a web prefix first and an @ second, and
 * the helpers measure how far the address reaches. Positions are indexes into the glyph list,
 * while the links carry columns; a gap between columns, as a tab leaves, ends an address.
 */
#include "text/text_links.h"

#include <cstring>

namespace qor {
namespace {

// The lower bound also keeps NUL from strchr, which would find it as the string's terminator.
bool IsAddressGlyph(uint8_t glyph) {
    return glyph > ' ' && glyph < 0x7F && std::strchr("\"'<>`{}|\\^", glyph) == nullptr;
}

bool IsWordGlyph(uint8_t glyph) {
    return (glyph >= 'a' && glyph <= 'z') || (glyph >= 'A' && glyph <= 'Z') ||
           (glyph >= '0' && glyph <= '9') || glyph == '.' || glyph == '-' || glyph == '_' ||
           glyph == '+';
}

uint8_t Lower(uint8_t glyph) {
    return glyph >= 'A' && glyph <= 'Z' ? static_cast<uint8_t>(glyph + 32) : glyph;
}

// The prefix must be given in lower case, since only the glyphs are folded. A prefix that runs
// past the last glyph does not match.
bool StartsWith(const std::vector<PlacedGlyph>& glyphs, size_t at, const char* prefix) {
    for (size_t i = 0; prefix[i] != '\0'; ++i) {
        if (at + i >= glyphs.size() || Lower(glyphs[at + i].glyph) != prefix[i]) return false;
    }
    return true;
}

// The glyphs stand side by side, no tab between them.
bool Adjacent(const std::vector<PlacedGlyph>& glyphs, size_t at) {
    // Reads the glyph before, so at must be at least 1.
    return glyphs[at].column == glyphs[at - 1].column + 1;
}

// Where an address that starts at start ends (one past its last glyph).
size_t AddressEnd(const std::vector<PlacedGlyph>& glyphs, size_t start) {
    size_t end = start + 1;
    while (end < glyphs.size() && Adjacent(glyphs, end) && IsAddressGlyph(glyphs[end].glyph)) {
        ++end;
    }
    while (end > start && std::strchr(".,;:!?)]", glyphs[end - 1].glyph) != nullptr) --end;
    return end;
}

std::string Spelled(const std::vector<PlacedGlyph>& glyphs, size_t from, size_t to) {
    std::string text;
    for (size_t at = from; at < to; ++at) text += static_cast<char>(glyphs[at].glyph);
    return text;
}

// An e-mail address around the @ at at: a word before it, a word with a dot after it.
bool EmailAround(const std::vector<PlacedGlyph>& glyphs, size_t at, size_t& from, size_t& to) {
    from = at;
    while (from > 0 && Adjacent(glyphs, from) && IsWordGlyph(glyphs[from - 1].glyph)) --from;
    to = at + 1;
    bool dotted = false;
    while (to < glyphs.size() && Adjacent(glyphs, to) && IsWordGlyph(glyphs[to].glyph)) {
        dotted = dotted || glyphs[to].glyph == '.';
        ++to;
    }
    while (to > at + 1 && glyphs[to - 1].glyph == '.') --to;
    dotted = dotted && glyphs[to - 1].glyph != '.';
    // At least three glyphs must follow the @, as in "a.b". The dot is looked for again in the
    // trimmed text because dotted was set before the trim: "me@host." has only its final dot and
    // is refused.
    return from < at && to > at + 3 && dotted &&
           Spelled(glyphs, at + 1, to).find('.') != std::string::npos;
}

bool StartsAWord(const std::vector<PlacedGlyph>& glyphs, size_t at) {
    return at == 0 || !Adjacent(glyphs, at) || !IsWordGlyph(glyphs[at - 1].glyph);
}

}  // namespace

std::vector<TextLink> FindTextLinks(const std::vector<PlacedGlyph>& glyphs) {
    std::vector<TextLink> links;
    for (size_t at = 0; at < glyphs.size();) {
        const bool web = StartsAWord(glyphs, at) &&
                         (StartsWith(glyphs, at, "http://") || StartsWith(glyphs, at, "https://"));
        const bool www = StartsAWord(glyphs, at) && StartsWith(glyphs, at, "www.");
        if (web || www) {
            const size_t end = AddressEnd(glyphs, at);
            const size_t shortest = web ? (StartsWith(glyphs, at, "https://") ? 9 : 8) : 5;
            if (end - at >= shortest) {
                const std::string spelled = Spelled(glyphs, at, end);
                links.push_back({glyphs[at].column, glyphs[end - 1].column + 1,
                                 www ? "http://" + spelled : spelled});
                // Going on past the address keeps an @ inside it from being read as an e-mail
                // address as well.
                at = end;
                continue;
            }
        }
        size_t from = 0;
        size_t to = 0;
        if (glyphs[at].glyph == '@' && EmailAround(glyphs, at, from, to)) {
            if (links.empty() || links.back().end <= glyphs[from].column) {
                links.push_back({glyphs[from].column, glyphs[to - 1].column + 1,
                                 "mailto:" + Spelled(glyphs, from, to)});
            }
            // to lies beyond the @, so the scan moves on even when no link was added.
            at = to;
            continue;
        }
        ++at;
    }
    return links;
}

}  // namespace qor
