// UTF-8 and UTF-16 for the Windows builds: the program keeps text and paths in UTF-8, and
// Windows' own calls take UTF-16 (a wide string's units, whatever the width of wchar_t).
// Standard library only, so that every layer may use it and it is tested on every system.
// Bytes that are no UTF-8 become U+FFFD, one for each maximal piece of a broken sequence
// (the Unicode Standard's recommended practice); so do lone surrogates in UTF-16.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

namespace wide_text_detail {

constexpr char32_t Replacement = 0xFFFD;

// The range the second byte of a sequence led by `lead` must lie in; empty for a byte that
// leads no sequence.
struct SecondByteRange {
    uint8_t low;
    uint8_t high;
};

inline SecondByteRange SecondRange(uint8_t lead) {
    if (lead == 0xE0) return {0xA0, 0xBF};
    if (lead == 0xED) return {0x80, 0x9F};
    if (lead == 0xF0) return {0x90, 0xBF};
    if (lead == 0xF4) return {0x80, 0x8F};
    if ((lead >= 0xC2 && lead <= 0xDF) || (lead >= 0xE1 && lead <= 0xEF) ||
        (lead >= 0xF1 && lead <= 0xF3))
        return {0x80, 0xBF};
    return {1, 0};
}

// The bytes of the sequence led by `lead`, its first included.
inline int SequenceLength(uint8_t lead) {
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The code point at text[at], moving at past it, or past the broken piece for U+FFFD.
inline char32_t NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<uint8_t>(text[at++]);
    if (lead < 0x80) return lead;
    const SecondByteRange second = SecondRange(lead);
    if (second.low > second.high) return Replacement;
    const int length = SequenceLength(lead);
    char32_t point = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if (at >= text.size()) return Replacement;
        const auto byte = static_cast<uint8_t>(text[at]);
        const uint8_t low = i == 1 ? second.low : uint8_t{0x80};
        const uint8_t high = i == 1 ? second.high : uint8_t{0xBF};
        if (byte < low || byte > high) return Replacement;
        point = point << 6 | (byte & 0x3F);
        ++at;
    }
    return point;
}

inline void AppendUtf8(std::string& text, char32_t point) {
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | point >> 6);
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | point >> 12);
        text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | point >> 18);
        text += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace wide_text_detail

inline std::wstring WideFromUtf8(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const char32_t point = wide_text_detail::NextCodePoint(text, at);
        if (point < 0x10000) {
            wide += static_cast<wchar_t>(point);
        } else {
            wide += static_cast<wchar_t>(0xD800 + ((point - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return wide;
}

inline std::string Utf8FromWide(std::wstring_view wide) {
    std::string text;
    text.reserve(wide.size());
    for (size_t at = 0; at < wide.size(); ++at) {
        const auto unit = static_cast<char32_t>(wide[at]);
        char32_t point = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < wide.size() &&
            static_cast<char32_t>(wide[at + 1]) >= 0xDC00 &&
            static_cast<char32_t>(wide[at + 1]) <= 0xDFFF) {
            point =
                0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(wide[++at]) - 0xDC00);
        } else if ((unit >= 0xD800 && unit <= 0xDFFF) || unit > 0x10FFFF) {
            point = wide_text_detail::Replacement;
        }
        wide_text_detail::AppendUtf8(text, point);
    }
    return text;
}

}  // namespace qor
