/*
 * Each object or array grows in one string that starts as its opening bracket; values arrive as
 * finished JSON and only keys and text pass through the escaping.
 */
#include "tools/xmrender/json_text.h"

#include <cstdio>

namespace qor {

std::string JsonQuoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Unsigned, so that a UTF-8 byte such as 0xC3 is not negative and taken for a control
        // character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

void JsonObject::Raw(std::string_view key, std::string_view json) {
    // More than the opening bracket means a member is there already.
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
