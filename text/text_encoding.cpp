/*
 * Finds out which encoding a text is in and converts it to UTF-8. ReadTextEncoding goes by a byte
 * order mark first, then by whether the bytes read well as UTF-8 or Latin-1, and falls back on
 * CP437; ReadTextAs takes the encoding as given and only drops its mark. Both return a view into
 * the caller's bytes, which must outlive it. Marked UTF-16 is converted by Utf8FromUtf16 and the
 * other encodings by Utf8OfText.
 */
#include "text/text_encoding.h"

#include "text/cp437.h"
#include "text/utf8.h"

namespace qor {
namespace {

constexpr uint8_t Utf8Mark[] = {0xEF, 0xBB, 0xBF};

bool StartsWith(const uint8_t* bytes, size_t size, const uint8_t* mark, size_t length) {
    // Tested first, so that a text shorter than the mark is never read past its end.
    if (size < length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (bytes[i] != mark[i]) return false;
    }
    return true;
}

bool StartsWithUtf8Mark(const uint8_t* bytes, size_t size) {
    return StartsWith(bytes, size, Utf8Mark, sizeof Utf8Mark);
}

bool StartsWithUtf16Mark(const uint8_t* bytes, size_t size, bool bigEndian) {
    // The mark is U+FEFF: FE FF with the high byte first, FF FE with the low one.
    const uint8_t mark[] = {static_cast<uint8_t>(bigEndian ? 0xFE : 0xFF),
                            static_cast<uint8_t>(bigEndian ? 0xFF : 0xFE)};
    return StartsWith(bytes, size, mark, sizeof mark);
}

// Valid UTF-8 with a character of more than one byte, and at most one in four of those
// neither drawn by the set nor by a look-alike.
bool LooksLikeUtf8(const uint8_t* bytes, size_t size) {
    size_t wide = 0;
    size_t foreign = 0;
    for (size_t at = 0; at < size;) {
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        const Utf8Character character = DecodeUtf8(bytes + at, size - at);
        // A single invalid sequence rules UTF-8 out for the whole text.
        if (!character.valid) return false;
        ++wide;
        // Only characters beyond ASCII get here, so '?' means that no glyph was found and never a
        // question mark in the text.
        if (Cp437GlyphOf(character.codePoint) == '?') ++foreign;
        at += character.length;
    }
    // Plain ASCII has no wide character and is left to the fallback. The comparison is strict: one
    // foreign character in five passes (4 < 5), one in four does not.
    return wide > 0 && foreign * 4 < wide;
}

bool IsAsciiLetter(uint8_t byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// The letters of Latin-1: 0xC0..0xFF without the multiplication and division signs.
bool IsLatin1Letter(uint8_t byte) {
    return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
}

// Tells accented words from CP437 drawings. "Café" has one high byte, next to a letter, and
// passes; rows of block characters fail on their third byte in a row.
bool LooksLikeLatin1(const uint8_t* bytes, size_t size) {
    size_t high = 0;
    size_t inWords = 0;
    for (size_t at = 0; at < size; ++at) {
        const uint8_t byte = bytes[at];
        if (byte < 0x80) continue;
        // Latin-1 has only control characters from 0x80 to 0x9F, while CP437 has letters there.
        if (byte < 0xA0) return false;
        ++high;
        const bool highBefore = at > 0 && bytes[at - 1] >= 0x80;
        const bool highAfter = at + 1 < size && bytes[at + 1] >= 0x80;
        if (highBefore && highAfter) return false;
        // Two high bytes side by side are allowed only if both are letters, since each is tested
        // on its own turn.
        if ((highBefore || highAfter) && !IsLatin1Letter(byte)) return false;
        const bool letterBefore = at > 0 && IsAsciiLetter(bytes[at - 1]);
        const bool letterAfter = at + 1 < size && IsAsciiLetter(bytes[at + 1]);
        if (letterBefore || letterAfter) ++inWords;
    }
    // At least half of the high bytes must touch an ASCII letter.
    return high > 0 && inWords * 2 >= high;
}

}  // namespace

EncodedText ReadTextEncoding(const uint8_t* bytes, size_t size) {
    if (StartsWithUtf8Mark(bytes, size)) return ReadTextAs(bytes, size, TextEncoding::Utf8);
    if (StartsWithUtf16Mark(bytes, size, false)) {
        return ReadTextAs(bytes, size, TextEncoding::Utf16Le);
    }
    if (StartsWithUtf16Mark(bytes, size, true)) {
        return ReadTextAs(bytes, size, TextEncoding::Utf16Be);
    }
    if (LooksLikeUtf8(bytes, size)) return {bytes, size, TextEncoding::Utf8};
    if (LooksLikeLatin1(bytes, size)) return {bytes, size, TextEncoding::Latin1};
    // Every byte has a glyph in CP437, so this cannot fail. Empty and plain ASCII texts end here
    // too.
    return {bytes, size, TextEncoding::Cp437};
}

EncodedText ReadTextAs(const uint8_t* bytes, size_t size, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8 && StartsWithUtf8Mark(bytes, size)) {
        return {bytes + 3, size - 3, encoding};
    }
    // Only the mark of the given byte order is dropped; the opposite one stays in the text.
    if (IsUtf16(encoding) && StartsWithUtf16Mark(bytes, size, encoding == TextEncoding::Utf16Be)) {
        return {bytes + 2, size - 2, encoding};
    }
    return {bytes, size, encoding};
}

TextEncoding Utf16ByteOrder(const uint8_t* bytes, size_t size) {
    // Without a mark the answer is little-endian.
    return StartsWithUtf16Mark(bytes, size, true) ? TextEncoding::Utf16Be : TextEncoding::Utf16Le;
}

bool IsUtf16(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be;
}

std::string Utf8FromUtf16(const uint8_t* bytes, size_t size, bool bigEndian) {
    std::string text;
    text.reserve(size / 2 * 3 / 2);
    const auto unitAt = [&](size_t at) -> char32_t {
        return bigEndian ? (char32_t{bytes[at]} << 8) | bytes[at + 1]
                         : (char32_t{bytes[at + 1]} << 8) | bytes[at];
    };
    size_t at = 0;
    for (; at + 1 < size; at += 2) {
        const char32_t unit = unitAt(at);
        // A pair needs four bytes, so a high surrogate at the very end falls through to the
        // replacement character.
        if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < size) {
            const char32_t low = unitAt(at + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // With the loop's own step this moves past all four bytes of the pair.
                at += 2;
                continue;
            }
        }
        AppendUtf8(text, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
    }
    // An odd byte left at the end is half a unit and becomes one replacement character.
    if (at < size) AppendUtf8(text, 0xFFFD);
    return text;
}

std::string Utf8OfText(const EncodedText& text) {
    std::string utf8;
    utf8.reserve(text.size + text.size / 2);
    for (size_t at = 0; at < text.size;) {
        const uint8_t byte = text.bytes[at];
        // A Latin-1 byte is its own code point, so it needs no branch. UTF-16 has none either and
        // must go through Utf8FromUtf16 first.
        char32_t character = byte;
        if (text.encoding == TextEncoding::Utf8 && byte >= 0x80) {
            const Utf8Character decoded = DecodeUtf8(text.bytes + at, text.size - at);
            character = decoded.codePoint;
            at += decoded.length;
        } else {
            // Tabs and line ends keep their meaning here; CP437 would draw them as glyphs.
            if (text.encoding == TextEncoding::Cp437 && byte != '\t' && byte != '\n' &&
                byte != '\r') {
                character = Cp437CodePoints[byte];
            }
            ++at;
        }
        AppendUtf8(utf8, character == 0 ? U' ' : character);
    }
    return utf8;
}

const char* EncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Cp437:
            return "CP437";
        case TextEncoding::Utf8:
            return "UTF-8";
        case TextEncoding::Latin1:
            return "Latin-1";
        case TextEncoding::Utf16Le:
            return "UTF-16 LE";
        case TextEncoding::Utf16Be:
            return "UTF-16 BE";
    }
    // Reached only by a value outside the enumeration.
    return "CP437";
}

// Steps through all five encodings and back to CP437, so repeated calls reach each one.
TextEncoding NextEncoding(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Cp437:
            return TextEncoding::Utf8;
        case TextEncoding::Utf8:
            return TextEncoding::Latin1;
        case TextEncoding::Latin1:
            return TextEncoding::Utf16Le;
        case TextEncoding::Utf16Le:
            return TextEncoding::Utf16Be;
        case TextEncoding::Utf16Be:
            return TextEncoding::Cp437;
    }
    return TextEncoding::Cp437;
}

}  // namespace qor
