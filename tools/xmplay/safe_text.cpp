/*
 * Makes foreign text harmless to a terminal's state and measures it by characters instead of
 * bytes. SafeText comes first: TextColumns and CutText step through its result with
 * CharacterLength, which relies on well-formed text.
 */
#include "tools/xmplay/safe_text.h"

#include <cstdint>

#include "text/utf8.h"

namespace qor {

namespace {

const char Replacement[] = "\xEF\xBF\xBD";

// C1 counts too, since some terminals obey it: U+009B starts an escape sequence just as ESC [
// does.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The length of the character that starts at text[at] (a safe text is well-formed).
size_t CharacterLength(std::string_view text, size_t at) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data()) + at;
    return DecodeUtf8(bytes, text.size() - at).length;
}

}  // namespace

std::string SafeText(std::string_view bytes) {
    std::string safe;
    const auto* start = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t at = 0; at < bytes.size();) {
        const Utf8Character character = DecodeUtf8(start + at, bytes.size() - at);
        if (!character.valid) {
            safe += Replacement;
        } else if (IsControl(character.codePoint)) {
            safe += '?';
        } else {
            safe.append(bytes.substr(at, character.length));
        }
        // Invalid input must also report a length above 0, or this loop would not end.
        at += character.length;
    }
    return safe;
}

size_t TextColumns(std::string_view safe) {
    size_t columns = 0;
    for (size_t at = 0; at < safe.size(); at += CharacterLength(safe, at)) ++columns;
    return columns;
}

std::string CutText(std::string_view safe, size_t columns) {
    size_t at = 0;
    // Stops on character boundaries, so a multi-byte character isn't split.
    for (size_t taken = 0; at < safe.size() && taken < columns; ++taken)
        at += CharacterLength(safe, at);
    return std::string(safe.substr(0, at));
}

}  // namespace qor
