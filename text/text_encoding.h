// How a text file's bytes are read: as the PC character set byte by byte, as UTF-8, Latin-1
// or UTF-16 whose characters are drawn with their PC character set glyphs (or look-alikes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qor {

// The order in which the encoding key cycles through them.
enum class TextEncoding { Cp437, Utf8, Latin1, Utf16Le, Utf16Be };

struct EncodedText {
    const uint8_t* bytes = nullptr;  // without the byte-order mark
    size_t size = 0;
    TextEncoding encoding = TextEncoding::Cp437;
};

// The encoding the bytes are read in when none is asked for:
// - a byte-order mark of UTF-8, UTF-16 LE or UTF-16 BE says so (it is left out of the result);
// - UTF-8 when the text is valid UTF-8 with at least one character of more than one byte and
//   at most a few characters that neither the set nor a look-alike can draw (CP437 line art
//   such as DB B2, a full block and a dark shade, is valid UTF-8 for Arabic letters: art
//   makes such characters only);
// - Latin-1 when its bytes above 0x7F look like accented letters in words: none in
//   0x80..0x9F (the set's own accented letters), never three in a row (art), at most two in a
//   row and then only letters, and most of them next to an ASCII letter;
// - else the PC character set.
EncodedText ReadTextEncoding(const uint8_t* bytes, size_t size);

// The bytes read in encoding, a byte-order mark of that encoding (and byte order) left out.
EncodedText ReadTextAs(const uint8_t* bytes, size_t size, TextEncoding encoding);
// The byte order of UTF-16 as its byte-order mark gives it; little-endian without one.
TextEncoding Utf16ByteOrder(const uint8_t* bytes, size_t size);

bool IsUtf16(TextEncoding encoding);
// UTF-16 text as UTF-8; an unpaired surrogate or a cut last unit becomes U+FFFD.
std::string Utf8FromUtf16(const uint8_t* bytes, size_t size, bool bigEndian);

// The text as UTF-8, each character as it is drawn: the PC character set's bytes as their
// Unicode characters (the control bytes as the pictures the set draws for them; line breaks
// and tabs stay), Latin-1 as itself, UTF-8 with each malformed byte as U+FFFD. NUL becomes a
// space. UTF-16 is given as the UTF-8 made of it.
std::string Utf8OfText(const EncodedText& text);

// "CP437", "UTF-8", "Latin-1", "UTF-16 LE", "UTF-16 BE".
const char* EncodingName(TextEncoding encoding);
// The encoding the encoding key goes on to.
TextEncoding NextEncoding(TextEncoding encoding);

}  // namespace qor
