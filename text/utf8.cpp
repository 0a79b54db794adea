/*
 * Converts between UTF-8 bytes and code points. DecodeUtf8 has ReadLead settle the length and the
 * second byte's range from the first byte, then gathers six bits from each continuation byte. A
 * malformed sequence takes up one byte, so a caller that steps by length tries again at the very
 * next byte. AppendUtf8 does the reverse and does not check its argument.
 */
#include "text/utf8.h"

namespace qor {
namespace {

constexpr Utf8Character Malformed{0xFFFD, 1, false};

// Continuation bytes after lead, and the range the second byte must lie in so that the form
// is the shortest one and no surrogate.
struct LeadByte {
    size_t continuations = 0;
    char32_t bits = 0;
    uint8_t secondLow = 0x80;
    uint8_t secondHigh = 0xBF;
};

// 0x80..0xBF are continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and leads
// above 0xF4 would pass U+10FFFF; all of these fail.
bool ReadLead(uint8_t lead, LeadByte& form) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        form = {1, lead & 0x1Fu};
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        form = {2, lead & 0x0Fu};
        // E0 80..9F would spell code points below U+0800, which fit in two bytes.
        if (lead == 0xE0) form.secondLow = 0xA0;
        // ED A0 and up would give the surrogates from U+D800.
        if (lead == 0xED) form.secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        form = {3, lead & 0x07u};
        // F0 80..8F would stay below U+10000, and F4 90 would already be U+110000.
        if (lead == 0xF0) form.secondLow = 0x90;
        if (lead == 0xF4) form.secondHigh = 0x8F;
    } else {
        return false;
    }
    return true;
}

}  // namespace

Utf8Character DecodeUtf8(const uint8_t* bytes, size_t size) {
    if (bytes[0] < 0x80) return {bytes[0], 1, true};
    LeadByte form;
    // A character cut off by the end of the data stops here, before bytes[1] is read.
    if (!ReadLead(bytes[0], form) || size <= form.continuations) return Malformed;
    if (bytes[1] < form.secondLow || bytes[1] > form.secondHigh) return Malformed;
    char32_t codePoint = form.bits;
    for (size_t at = 1; at <= form.continuations; ++at) {
        if ((bytes[at] & 0xC0) != 0x80) return Malformed;
        // E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        codePoint = codePoint << 6 | (bytes[at] & 0x3Fu);
    }
    return {codePoint, form.continuations + 1, true};
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace qor
