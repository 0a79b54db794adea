// Which texts are read as UTF-8, and the PC character set glyphs their characters become.
#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "text/line_glyphs.h"

namespace qor {
namespace {

EncodedText Read(const std::string& text) {
    return ReadTextEncoding(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The glyphs of a one-line text, in order; the columns are checked by the tab tests.
std::string GlyphsOf(const EncodedText& text) {
    std::string glyphs;
    // The glyph is a character set byte, kept as a char so that the result compares with an
    // expected string.
    ForEachLineGlyph(text.bytes, text.size, text.encoding, [&](int64_t, uint8_t glyph) {
        glyphs += static_cast<char>(glyph);
        return true;
    });
    return glyphs;
}

// A tab adds no entry of its own and shows only in the column of the glyph after it.
std::vector<std::pair<int64_t, char>> ColumnsOf(const std::string& line, TextEncoding encoding) {
    std::vector<std::pair<int64_t, char>> placed;
    ForEachLineGlyph(reinterpret_cast<const uint8_t*>(line.data()), line.size(), encoding,
                     [&](int64_t column, uint8_t glyph) {
                         placed.emplace_back(column, static_cast<char>(glyph));
                         return true;
                     });
    return placed;
}

// Joined to texts with + rather than written into their literals: a hex escape takes as many hex
// digits as follow, so \xBF directly before abc would be read as one escape.
const std::string Bom = "\xEF\xBB\xBF";

// The glyphs drawn for a whole text as it is read: UTF-16 through the UTF-8 made of it.
std::string DrawnGlyphs(const EncodedText& read) {
    if (!IsUtf16(read.encoding)) return GlyphsOf(read);
    // The converted text needs a name of its own: the braces below hand on a pointer into it,
    // which must stay valid while the glyphs are collected.
    const std::string utf8 =
        Utf8FromUtf16(read.bytes, read.size, read.encoding == TextEncoding::Utf16Be);
    return GlyphsOf(
        {reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), TextEncoding::Utf8});
}

// Starts with the byte-order mark, then writes each 16-bit unit in the chosen order: U+2554
// becomes 54 25 in little-endian and 25 54 in big-endian.
std::string Utf16(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Texts as NFO files hold them, each with the encoding it must be read in and the glyphs it
// must show: CP437 art must never be taken for UTF-8 or Latin-1 text.
TEST(TextEncoding, RealLookingNfosAreReadInTheirOwnEncoding) {
    struct Case {
        const char* what;
        std::string text;
        TextEncoding encoding;
        std::string glyphs;
    };
    // The hard cases are bytes with a meaning in more than one encoding: DB B2 is a valid UTF-8
    // sequence (U+06F2) but must be read as two CP437 glyphs, and B0 is a shade in CP437 but a
    // degree sign in Latin-1, drawn with glyph F8. Accents move too: Latin-1 E9 is drawn as 82,
    // and À, which the set lacks, as A. The binary case gives its length of 14 because it holds
    // NUL bytes.
    const Case cases[] = {
        {"shades and blocks that are valid UTF-8 for Arabic digits",
         " \xDB\xB2 \xDB\xB1 \xDB\xB0  GROUP PRESENTS", TextEncoding::Cp437,
         " \xDB\xB2 \xDB\xB1 \xDB\xB0  GROUP PRESENTS"},
        {"block art", "\xDB\xDB\xDB\xDB\xDC\xDC \xDF\xDF\xDB\xDB  \xDE\xDD", TextEncoding::Cp437,
         "\xDB\xDB\xDB\xDB\xDC\xDC \xDF\xDF\xDB\xDB  \xDE\xDD"},
        {"a shaded logo", "\xB0\xB1\xB2\xDB\xB2\xB1\xB0 logo \xB0\xB1\xB2", TextEncoding::Cp437,
         "\xB0\xB1\xB2\xDB\xB2\xB1\xB0 logo \xB0\xB1\xB2"},
        {"shade pairs only", "\xDC\xB0 \xDF\xB1 \xDD\xB2", TextEncoding::Cp437,
         "\xDC\xB0 \xDF\xB1 \xDD\xB2"},
        {"a box frame", "\xC9\xCD\xCD\xBB\r\n\xBA Hi \xBA\r\n\xC8\xCD\xCD\xBC", TextEncoding::Cp437,
         "\xC9\xCD\xCD\xBB"},
        {"a thin frame with a title", "\xDA\xC4\xC4\xB4 Title \xC3\xC4\xC4\xBF",
         TextEncoding::Cp437, "\xDA\xC4\xC4\xB4 Title \xC3\xC4\xC4\xBF"},
        {"CP437 accents (German)",
         "f\x81r Stra\xE1"
         "e und K\x84se",
         TextEncoding::Cp437,
         "f\x81r Stra\xE1"
         "e und K\x84se"},
        {"Latin-1 accents",
         "Caf\xE9 cr\xE8me br\xFBl\xE9"
         "e, na\xEFve \xC0 la carte",
         TextEncoding::Latin1,
         "Caf\x82 cr\x8Ame br\x96l\x82"
         "e, na\x8Bve A la carte"},
        {"Latin-1 with a degree sign", "20\xB0 in Z\xFCrich", TextEncoding::Latin1,
         "20\xF8 in Z\x81rich"},
        {"UTF-8 box drawing", "╔════╗ ║ NFO ║ ╚════╝", TextEncoding::Utf8,
         "\xC9\xCD\xCD\xCD\xCD\xBB \xBA NFO \xBA \xC8\xCD\xCD\xCD\xCD\xBC"},
        {"UTF-8 accents and shades", "Café ░▒▓█ naïve – “quoted”", TextEncoding::Utf8,
         "Caf\x82 \xB0\xB1\xB2\xDB na\x8Bve - \"quoted\""},
        {"UTF-16 LE with its mark", Utf16(u"\u2554\u2550 Caf\u00E9", false), TextEncoding::Utf16Le,
         "\xC9\xCD Caf\x82"},
        {"UTF-16 BE with its mark", Utf16(u"\u2554\u2550 Caf\u00E9", true), TextEncoding::Utf16Be,
         "\xC9\xCD Caf\x82"},
        {"empty", "", TextEncoding::Cp437, ""},
        {"binary",
         std::string("\x7F"
                     "ELF\x02\x01\x01\x00\x00\x00\xB7\xE8\xFF\x90",
                     14),
         TextEncoding::Cp437,
         std::string("\x7F"
                     "ELF\x02\x01\x01\x00\x00\x00\xB7\xE8\xFF\x90",
                     14)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EncodedText read = Read(c.text);
        EXPECT_EQ(read.encoding, c.encoding);
        const std::string glyphs = DrawnGlyphs(read);
        // Only the first line is compared: the box frame has three, and its expected glyphs stop
        // before the first CR. Without a line break find_first_of gives npos, and substr then
        // keeps the whole string.
        EXPECT_EQ(glyphs.substr(0, glyphs.find_first_of("\r\n")), c.glyphs);
    }
}

TEST(TextEncoding, AnEncodingAskedForIsUsedAndCyclesThroughAll) {
    // The same bytes read three ways: E9 is a glyph of its own in CP437, é in Latin-1 (glyph 82),
    // and in UTF-8 the lead of a three-byte sequence cut off by the end, drawn as a single ?.
    const std::string cafe = "Caf\xE9";
    const auto as = [&](TextEncoding encoding) {
        return GlyphsOf(
            ReadTextAs(reinterpret_cast<const uint8_t*>(cafe.data()), cafe.size(), encoding));
    };
    EXPECT_EQ(as(TextEncoding::Cp437), "Caf\xE9");
    EXPECT_EQ(as(TextEncoding::Latin1), "Caf\x82");
    EXPECT_EQ(as(TextEncoding::Utf8), "Caf?");
    const std::string marked = Bom + "x";
    // The mark takes three of the four bytes. Read as UTF-8 the text leaves it out and has size 1;
    // as CP437, below, those bytes are ordinary characters and the size stays 4.
    EXPECT_EQ(ReadTextAs(reinterpret_cast<const uint8_t*>(marked.data()), marked.size(),
                         TextEncoding::Utf8)
                  .size,
              1u);
    EXPECT_EQ(ReadTextAs(reinterpret_cast<const uint8_t*>(marked.data()), marked.size(),
                         TextEncoding::Cp437)
                  .size,
              4u);
    TextEncoding encoding = TextEncoding::Cp437;
    std::string names;
    // Each name is noted before moving on, so five steps record the start and the four encodings
    // after it; the check after the loop then shows that the fifth step leads back to CP437.
    for (int step = 0; step < 5; ++step) {
        names += std::string(EncodingName(encoding)) + ";";
        encoding = NextEncoding(encoding);
    }
    EXPECT_EQ(names, "CP437;UTF-8;Latin-1;UTF-16 LE;UTF-16 BE;");
    EXPECT_EQ(encoding, TextEncoding::Cp437);
}

TEST(TextEncoding, TheTextAsUtf8HasEachCharacterAsItIsDrawn) {
    struct Case {
        const char* what;
        std::string bytes;
        TextEncoding encoding;
        std::string utf8;
    };
    // Tab, CR and LF must come through as themselves, though as glyphs those bytes have pictures
    // (○, ♪, ◙). À stays À here, while its glyph is a plain A: UTF-8 output is not bound to the
    // character set. A malformed byte likewise becomes U+FFFD and not ?.
    const Case cases[] = {
        {"CP437 art, line breaks and tabs", "\xC9\xCD\xBB\r\n\xB0\t\xDB\n", TextEncoding::Cp437,
         "╔═╗\r\n░\t█\n"},
        {"CP437 control pictures, NUL as a space", std::string("\x01\x0E\x7F\x00!", 5),
         TextEncoding::Cp437, "☺♫⌂ !"},
        {"Latin-1", "Caf\xE9 \xC0", TextEncoding::Latin1, "Café À"},
        {"UTF-8, a malformed byte replaced", "é\xFF╗", TextEncoding::Utf8, "é\uFFFD╗"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8OfText({reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(),
                              c.encoding}),
                  c.utf8);
    }
}

TEST(TextEncoding, Utf16BecomesUtf8WithSurrogatePairsJoinedAndFaultsReplaced) {
    const auto utf8 = [](const std::string& bytes, bool bigEndian) {
        return Utf8FromUtf16(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                             bigEndian);
    };
    // Units 0061, D83D and DE00: the pair joins to 10000 + (3D << 10) + 200 = 1F600 in hex, four
    // bytes in UTF-8. The length is given because the literal holds NUL bytes.
    EXPECT_EQ(utf8(std::string("a\0\x3D\xD8\x00\xDE", 6), false), "a\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8(std::string("\0a\xD8\x3D\xDE\x00", 6), true), "a\xF0\x9F\x98\x80");
    // A high surrogate followed by an ordinary unit gives one U+FFFD and must not swallow that
    // unit: the a is still there.
    EXPECT_EQ(utf8(std::string("\x3D\xD8"
                               "a\0",
                               4),
                   false),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(utf8(std::string("\x00\xDE", 2), false), "\xEF\xBF\xBD");
    // An odd length leaves half a unit at the end, which becomes one replacement character instead
    // of being dropped.
    EXPECT_EQ(utf8(std::string("a\0b", 3), false), "a\xEF\xBF\xBD");
    EXPECT_EQ(TextEncoding::Utf16Be,
              Utf16ByteOrder(reinterpret_cast<const uint8_t*>("\xFE\xFF"), 2));
    EXPECT_EQ(TextEncoding::Utf16Le, Utf16ByteOrder(reinterpret_cast<const uint8_t*>("ab"), 2));
}

TEST(TextEncoding, Utf8CharactersBecomeTheirCp437Bytes) {
    struct Case {
        const char* what;
        std::string text;
        std::string bytes;
    };
    // The rows follow the character set by byte value, so a wrong entry shows up in its own row.
    // Signs the set lacks may share a glyph: β takes that of ß (E1), ∑ that of Σ (E4), ∅ that of φ
    // (ED). With no look-alike a character gives one ? however many bytes it has: 日 has three and
    // 😀 four.
    const Case cases[] = {
        {"pictures of the control bytes", "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
         "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15"
         "\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F"},
        {"house", "a⌂", "a\x7F"},
        {"0x80 row", "ÇüéâäàåçêëèïîìÄÅ",
         "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"},
        {"0x90 row", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",
         "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F"},
        {"0xA0 row", "áíóúñÑªº¿⌐¬½¼¡«»",
         "\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF"},
        {"0xB0 row: shades and boxes", "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
         "\xB0\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF"},
        {"0xC0 row: boxes", "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",
         "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"},
        {"0xD0 row: boxes and blocks", "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
         "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"},
        {"0xE0 row: Greek", "αßΓπΣσµτΦΘΩδ∞φε∩",
         "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"},
        {"0xF0 row: math", "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
         "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"},
        {"signs drawn with a glyph of the set", "βμΩ∑∅ϕ∈", "\xE1\xE6\xEA\xE4\xED\xED\xEE"},
        {"a look-alike or one ? per character the set lacks", Bom + "€’日😀x", "E'??x"},
        {"control characters keep their bytes", "é\x01\x1A\x7F", "\x82\x01\x1A\x7F"},
        {"a frame line", "╔══╗ ║é║", "\xC9\xCD\xCD\xBB \xBA\x82\xBA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EncodedText text = Read(c.text);
        // Ends the test at the first text read in another encoding, whose glyphs would say nothing
        // about the UTF-8 mapping.
        ASSERT_EQ(text.encoding, TextEncoding::Utf8);
        EXPECT_EQ(GlyphsOf(text), c.bytes);
    }
}

TEST(TextEncoding, OnlyValidUtf8WithAWideCharacterOrAByteOrderMarkIsRead) {
    struct Case {
        const char* what;
        std::string text;
        TextEncoding encoding;
        std::string bytes;  // the glyphs drawn
    };
    // Without a mark a single fault sends the whole text to CP437, so é before a stray FF is drawn
    // as two glyphs, C3 and A9. C0 AF and E0 80 AF are longer forms of 2F, ED A0 80 is U+D800, and
    // F4 90 80 80 is 110000 in hex, one past the last character. With a mark the text stays UTF-8
    // and each malformed byte is drawn as ?: C9 is a lead byte without its second, and the b after
    // it is kept.
    const Case cases[] = {
        {"ASCII only", "plain text", TextEncoding::Cp437, "plain text"},
        {"empty", "", TextEncoding::Cp437, ""},
        {"CP437 line art", "\xC9\xCD\xBB \xB0\xB1\xB2", TextEncoding::Cp437,
         "\xC9\xCD\xBB \xB0\xB1\xB2"},
        {"valid, then a stray byte", "é\xFF", TextEncoding::Cp437, "\xC3\xA9\xFF"},
        {"overlong slash", "a\xC0\xAF", TextEncoding::Cp437, "a\xC0\xAF"},
        {"overlong three-byte form", "\xE0\x80\xAF", TextEncoding::Cp437, "\xE0\x80\xAF"},
        {"surrogate", "\xED\xA0\x80", TextEncoding::Cp437, "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Cp437, "\xF4\x90\x80\x80"},
        {"cut at the end", "╔\xE2\x95", TextEncoding::Cp437, "\xE2\x95\x94\xE2\x95"},
        {"continuation byte alone", "\x80", TextEncoding::Cp437, "\x80"},
        {"byte-order mark, then ASCII", Bom + "abc", TextEncoding::Utf8, "abc"},
        {"byte-order mark alone", Bom, TextEncoding::Utf8, ""},
        {"byte-order mark, malformed bytes as ?",
         Bom + "a\xFF\xC9"
               "b",
         TextEncoding::Utf8, "a??b"},
        {"byte-order mark, cut character", Bom + "\xE2\x95", TextEncoding::Utf8, "??"},
        {"a second byte-order mark is a character the set lacks", Bom + Bom + "a",
         TextEncoding::Utf8, "?a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EncodedText text = Read(c.text);
        EXPECT_EQ(text.encoding, c.encoding);
        EXPECT_EQ(GlyphsOf(text), c.bytes);
    }
}

TEST(TextEncoding, TabsMoveOnToTheNextMultipleOfEightColumnsInBothEncodings) {
    using Placed = std::vector<std::pair<int64_t, char>>;
    struct Case {
        std::string line;
        TextEncoding encoding;
        Placed placed;
    };
    // A tab moves at least one column: from 7 to 8, but from 8 to 16. Columns count characters,
    // not bytes: the three ═ take nine bytes but columns 0 to 2, so the tab goes to 8, where
    // counting bytes would give 16.
    const Case cases[] = {
        {"a\tb", TextEncoding::Cp437, {{0, 'a'}, {8, 'b'}}},
        {"\tx", TextEncoding::Cp437, {{8, 'x'}}},
        {"1234567\tx",
         TextEncoding::Cp437,
         {{0, '1'}, {1, '2'}, {2, '3'}, {3, '4'}, {4, '5'}, {5, '6'}, {6, '7'}, {8, 'x'}}},
        {"12345678\tx",
         TextEncoding::Cp437,
         {{0, '1'},
          {1, '2'},
          {2, '3'},
          {3, '4'},
          {4, '5'},
          {5, '6'},
          {6, '7'},
          {7, '8'},
          {16, 'x'}}},
        {"\t\tx\t", TextEncoding::Cp437, {{16, 'x'}}},
        {"\xB3\t\xB3", TextEncoding::Cp437, {{0, '\xB3'}, {8, '\xB3'}}},
        {"é\tx", TextEncoding::Utf8, {{0, '\x82'}, {8, 'x'}}},
        {"═══\t║", TextEncoding::Utf8, {{0, '\xCD'}, {1, '\xCD'}, {2, '\xCD'}, {8, '\xBA'}}},
        // The circle is the glyph of the tab's byte, drawn as itself.
        {"○\t○", TextEncoding::Utf8, {{0, '\x09'}, {8, '\x09'}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ColumnsOf(c.line, c.encoding), c.placed);
    }
}

}  // namespace
}  // namespace qor
