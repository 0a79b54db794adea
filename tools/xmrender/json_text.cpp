/*
 * Builds JSON as plain text, appended piece by piece with no tree in between. Keys and string
 * values pass through JsonQuoted, while Raw and Add append finished JSON unchecked, so nesting
 * means closing the inner object or array and handing its text to the outer one. Members appear in
 * call order, and a repeated key is written twice.
 */
#include "tools/xmrender/json_text.h"

#include <cstdio>

namespace qor {

namespace {

// The length of the valid UTF-8 sequence at the start of text (shortest forms only, no
// surrogates, at most U+10FFFF), 0 when it is not one.
size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unchecked, so text must not be empty.
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A narrower second byte rules out bad code points early: E0 80 would start an overlong
        // form, ED A0 a surrogate, and F4 90 a value above U+10FFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size test comes first, so a sequence cut off by the end of text is never read past.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

void AppendEscape(std::string& quoted, unsigned code) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", code);
    quoted += escape;
}

}  // namespace

std::string JsonQuoted(std::string_view text) {
    std::string quoted = "\"";
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            const size_t length = Utf8SequenceLength(text.substr(i));
            if (length == 0) {
                AppendEscape(quoted, 0xDC00 + byte);
                // Only the one byte is consumed, so a valid character right after it is still
                // recognised.
                ++i;
            } else {
                quoted.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            AppendEscape(quoted, byte);
        } else {
            quoted += c;
        }
        ++i;
    }
    return quoted + "\"";
}

void JsonObject::Raw(std::string_view key, std::string_view json) {
    // The text starts as the opening bracket alone, so a size above 1 means a member precedes this
    // one.
    if (text_.size() > 1) text_ += ", ";
    text_ += JsonQuoted(key);
    text_ += ": ";
    text_ += json;
}

void JsonArray::Add(std::string_view json) {
    if (text_.size() > 1) text_ += ", ";
    text_ += json;
}

}  // namespace qor
