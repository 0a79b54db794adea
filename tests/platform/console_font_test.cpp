// Reading console fonts: both file versions, their Unicode tables, compressed files, and
// data that must be refused.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/bitmap_font.h"
#include "tests/support/utf8_bytes.h"
#include "text/cp437.h"

namespace qor {
namespace {

using Bytes = std::vector<uint8_t>;

// Glyph g of a test font: its first two rows hold g, the rest a fixed pattern.
std::array<uint8_t, CellHeight> GlyphRows(size_t glyph) {
    // The number goes in low byte first, so glyph 300 (0x012C) begins 0x2C, 0x01 and GlyphShownFor
    // can read it back. The last row, 0xFF, differs from the others in the fixed pattern, which
    // lets a test see that the ninth row arrived too.
    return {static_cast<uint8_t>(glyph & 0xFF),
            static_cast<uint8_t>(glyph >> 8),
            0x5A,
            0x3C,
            0x18,
            0x3C,
            0x5A,
            0x81,
            0xFF};
}

// Here rows means bytes per glyph, so Psf2 passes height times row bytes. Beyond CellHeight the
// pattern starts again: for 16 rows, row 9 repeats row 0.
void AppendGlyphs(Bytes& bytes, size_t count, size_t rows) {
    for (size_t glyph = 0; glyph < count; ++glyph) {
        const auto pattern = GlyphRows(glyph);
        for (size_t row = 0; row < rows; ++row) bytes.push_back(pattern[row % CellHeight]);
    }
}

// Low byte first, as version 1 tables store their units: U+2500 becomes 0x00, 0x25.
void AppendUnit(Bytes& bytes, uint16_t unit) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
}

// The cast keeps the lowest eight bits of each shifted value, so 0x864AB572 is written as 72 B5 4A
// 86.
void AppendLe32(Bytes& bytes, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Version 1 font of count glyphs (256 or 512) of height rows; table[g] lists glyph g's code
// points when given.
Bytes Psf1(size_t count, uint8_t rows, const std::vector<std::vector<char32_t>>* table) {
    // Bit 0 tells the reader to expect 512 glyphs rather than 256, and bit 1 that a Unicode table
    // follows them. A 512-glyph font with a table has mode 0x03.
    const uint8_t mode = (count == 512 ? 0x01 : 0x00) | (table != nullptr ? 0x02 : 0x00);
    // The header is these four bytes. Glyphs are 8 pixels wide, one byte a row, so rows is both
    // the height and the size of a glyph.
    Bytes bytes = {0x36, 0x04, mode, rows};
    AppendGlyphs(bytes, count, rows);
    if (table == nullptr) return bytes;
    for (size_t glyph = 0; glyph < count; ++glyph) {
        // A table shorter than count is allowed. The glyphs past its end still get their end mark
        // below, because an entry belongs to a glyph only by its position.
        if (glyph < table->size()) {
            for (const char32_t code : (*table)[glyph])
                AppendUnit(bytes, static_cast<uint16_t>(code));
        }
        // 0xFFFF closes the list of one glyph, even an empty one. Without it the following entries
        // would all shift to the wrong glyph.
        AppendUnit(bytes, 0xFFFF);
    }
    return bytes;
}

// Builds a version 2 font: eight 32-bit fields, the glyphs, then the optional table in UTF-8. The
// fields lie at offsets 0, 4, 8 and so on; tests below damage the header size at 8, the table flag
// at 12 and the glyph count at 16, so their order must stay.
Bytes Psf2(uint32_t count, uint32_t width, uint32_t height,
           const std::vector<std::vector<char32_t>>* table) {
    // Rounds up to whole bytes: 8 columns take one byte a row, 9 columns take two.
    const uint32_t rowBytes = (width + 7) / 8;
    Bytes bytes;
    AppendLe32(bytes, 0x864AB572);
    AppendLe32(bytes, 0);
    AppendLe32(bytes, 32);
    AppendLe32(bytes, table != nullptr ? 1 : 0);
    AppendLe32(bytes, count);
    AppendLe32(bytes, height * rowBytes);
    AppendLe32(bytes, height);
    AppendLe32(bytes, width);
    AppendGlyphs(bytes, count, height * rowBytes);
    if (table == nullptr) return bytes;
    for (uint32_t glyph = 0; glyph < count; ++glyph) {
        if (glyph < table->size()) {
            for (const char32_t code : (*table)[glyph]) {
                // Tables for both versions mark a sequence with 0xFFFE. Version 1 writes it as an
                // ordinary unit, but here it must become the single byte 0xFE, which cannot occur
                // in UTF-8, and not the encoded character.
                if (code == 0xFFFE) {
                    bytes.push_back(0xFE);  // a sequence follows
                } else {
                    AppendUtf8(bytes, code);
                }
            }
        }
        bytes.push_back(0xFF);
    }
    return bytes;
}

// Undoes GlyphRows: rows 0x2C and 0x01 give 0x2C + 256 = 300. Works only for fonts made by
// AppendGlyphs.
size_t GlyphShownFor(const BitmapFont& font, uint8_t byte) {
    return font.glyphs[byte][0] | size_t{font.glyphs[byte][1]} << 8;
}

TEST(ConsoleFont, WithoutATableEachByteTakesTheGlyphOfItsNumber) {
    for (const Bytes& file : {Psf1(256, 9, nullptr), Psf2(256, 8, 9, nullptr)}) {
        BitmapFont font;
        ASSERT_TRUE(ParseConsoleFont(file.data(), file.size(), font));
        // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
        for (int byte = 0; byte < 256; ++byte) {
            EXPECT_EQ(GlyphShownFor(font, static_cast<uint8_t>(byte)), static_cast<size_t>(byte));
            EXPECT_EQ(font.glyphs[byte][8], 0xFF);
        }
    }
}

TEST(ConsoleFont, TheUnicodeTableChoosesEachBytesGlyph) {
    // Glyphs in reverse order of the character set; glyph 0 also names a sequence, which
    // must not count, and the letter A is named by glyph 300 of a 512-glyph font.
    std::vector<std::vector<char32_t>> table(512);
    // Byte b is thus named by glyph 255 - b: 'A' (65) by glyph 190, 0xC4 (196) by glyph 59. A
    // reader that ignored the table would show glyph b instead and fail.
    for (size_t glyph = 0; glyph < 256; ++glyph) table[glyph] = {Cp437CodePoints[255 - glyph]};
    table[0].insert(table[0].end(), {0xFFFE, U'Q', U'R'});
    // The copy must be taken before the next two lines move the letter A, so that the 256-glyph
    // fonts still name it at glyph 190.
    std::vector<std::vector<char32_t>> small(table.begin(), table.begin() + 256);
    // Emptied so that glyph 300 alone names A. A number above 255 also proves that the upper half
    // of a 512-glyph font is reachable.
    table[255 - 'A'] = {};
    table[300] = {U'A'};

    struct Case {
        const char* what;
        Bytes file;
        size_t glyphOfA;
    };
    const Case cases[] = {
        {"version 1", Psf1(256, 9, &small), 255 - 'A'},
        {"version 1, 512 glyphs", Psf1(512, 9, &table), 300},
        {"version 2", Psf2(256, 8, 9, &small), 255 - 'A'},
        {"version 2, 512 glyphs", Psf2(512, 8, 9, &table), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BitmapFont font;
        ASSERT_TRUE(ParseConsoleFont(c.file.data(), c.file.size(), font));
        EXPECT_EQ(GlyphShownFor(font, 'A'), c.glyphOfA);
        EXPECT_EQ(GlyphShownFor(font, 0xC4), 255u - 0xC4);  // U+2500, the single line
        EXPECT_EQ(GlyphShownFor(font, 'Q'), 255u - 'Q');    // only in a sequence of glyph 0
        EXPECT_EQ(GlyphShownFor(font, 0x00), 255u);
    }
}

TEST(ConsoleFont, RefusesWhatIsNoFontOf8By9Glyphs) {
    Bytes truncated = Psf1(256, 9, nullptr);
    // Leaves the header and 255 whole glyphs, 2299 bytes where 2308 are needed.
    truncated.resize(4 + 255 * 9);
    Bytes wrongMagic = Psf1(256, 9, nullptr);
    wrongMagic[1] = 0x05;
    Bytes hugeCount = Psf2(1, 8, 9, nullptr);
    // Sets the little-endian count to 0x7FFFFFFF in a file of 32 + 9 = 41 bytes. The count has to
    // be checked against the size before any glyph is read.
    hugeCount[16] = 0xFF;
    hugeCount[17] = 0xFF;
    hugeCount[18] = 0xFF;
    hugeCount[19] = 0x7F;
    Bytes headerOnly = Psf2(0, 8, 9, nullptr);
    // Cuts the 32-byte header before its height and width, at offsets 24 and 28.
    headerOnly.resize(20);
    Bytes longHeader = Psf2(256, 8, 9, nullptr);
    // The header size becomes 0xFFFF, 65535, which puts the glyphs past the end of the 2336-byte
    // file.
    longHeader[8] = 0xFF;
    longHeader[9] = 0xFF;
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"8 x 16 glyphs", Psf1(256, 16, nullptr)},
        {"version 2, 9 columns", Psf2(256, 9, 9, nullptr)},
        {"version 2, 8 x 8", Psf2(256, 8, 8, nullptr)},
        {"glyphs cut short", truncated},
        {"wrong magic", wrongMagic},
        {"more glyphs than bytes", hugeCount},
        {"header longer than the file", longHeader},
        {"header only", headerOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BitmapFont font;
        // A marker set beforehand: a refused file must leave the caller's font as it was.
        font.glyphs[7][3] = 0x42;
        EXPECT_FALSE(ParseConsoleFont(c.file.data(), c.file.size(), font));
        EXPECT_EQ(font.glyphs[7][3], 0x42);
    }
}

TEST(ConsoleFont, DamagedTablesAreReadNoFurtherThanTheirEnd) {
    // Every glyph names the same character, so the expected glyph 0 also shows that the first
    // glyph to name a character keeps it.
    std::vector<std::vector<char32_t>> table(256, std::vector<char32_t>{U'\u2500'});
    Bytes cutVersion1 = Psf1(256, 9, &table);
    // Each entry takes four bytes, 1024 in all. The remaining 723 hold 180 entries, one more unit
    // and half an end mark, so the cut falls inside a unit.
    cutVersion1.resize(cutVersion1.size() - 301);
    Bytes cutVersion2 = Psf2(256, 8, 9, &table);
    cutVersion2.resize(cutVersion2.size() - 1);
    cutVersion2.back() = 0xE2;  // a UTF-8 lead byte with nothing after it
    Bytes badUtf8 = Psf2(256, 8, 9, nullptr);
    badUtf8[12] = 1;  // has a table: malformed characters, then a lead byte cut off
    // 0xC3 lacks its second byte, yet the 0x41 after it must still count as A. 0xF4 0x80 is broken
    // off by 0xFF, which ends the list of glyph 0, and 0xE2 0x94 by the end of the file.
    for (const uint8_t byte : {0xC3, 0x41, 0xF4, 0x80, 0xFF, 0xE2, 0x94}) badUtf8.push_back(byte);
    struct Case {
        const char* what;
        Bytes file;
        uint8_t byte;
        size_t glyph;
    };
    const Case cases[] = {
        {"version 1 cut in its table", cutVersion1, 0xC4, 0},
        {"version 2 cut in its table", cutVersion2, 0xC4, 0},
        {"malformed UTF-8: the letter after a bad lead byte", badUtf8, 'A', 0},
        {"malformed UTF-8: unnamed bytes keep their own glyph", badUtf8, 0xC4, 0xC4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BitmapFont font;
        ASSERT_TRUE(ParseConsoleFont(c.file.data(), c.file.size(), font));
        EXPECT_EQ(GlyphShownFor(font, c.byte), c.glyph);
    }
}

class ConsoleFontFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/console-font-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        // rmdir removes only an empty folder, so the files go first. Removing one that a test
        // never made just fails, and the result is ignored.
        for (const char* name : {"plain.psf", "packed.psf.gz"}) {
            std::remove((folder + "/" + name).c_str());
        }
        rmdir(folder.c_str());
    }
    std::string folder;
};

TEST_F(ConsoleFontFileTest, ReadsCompressedAndPlainFiles) {
    const Bytes file = Psf1(256, 9, nullptr);
    const std::string plain = folder + "/plain.psf";
    FILE* out = std::fopen(plain.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    const std::string packed = folder + "/packed.psf.gz";
    gzFile gz = gzopen(packed.c_str(), "wb");
    ASSERT_NE(gz, nullptr);
    gzwrite(gz, file.data(), static_cast<unsigned>(file.size()));
    // Closing writes out the rest of the compressed data and its trailer, so it must come before
    // the file is read.
    gzclose(gz);
    for (const std::string& path : {plain, packed}) {
        BitmapFont font;
        EXPECT_TRUE(LoadConsoleFontFile(path.c_str(), font)) << path;
        EXPECT_EQ(GlyphShownFor(font, 'z'), size_t{'z'});
    }
    BitmapFont font;
    EXPECT_FALSE(LoadConsoleFontFile((folder + "/missing.psf").c_str(), font));
}

TEST(InstalledConsoleFont, HasTheLineArtOfThePcCharacterSet) {
    BitmapFont font;
    const char* path = "/usr/share/consolefonts/default8x9.psf.gz";
    if (access(path, R_OK) != 0) GTEST_SKIP() << path << " is not installed";
    ASSERT_TRUE(LoadConsoleFontFile(path, font));
    EXPECT_EQ(font.glyphs[0xC4][4], 0xFF);  // single horizontal line through the middle
    // These shapes fill all nine rows, so cells stacked on each other join without a gap; 0x18
    // lights the two middle columns.
    for (int row = 0; row < CellHeight; ++row) {
        EXPECT_EQ(font.glyphs[0xDB][row], 0xFF);  // full block
        EXPECT_EQ(font.glyphs[0xB3][row], 0x18);  // single vertical line
        EXPECT_EQ(font.glyphs[' '][row], 0x00);
    }
    EXPECT_NE(font.glyphs['A'], font.glyphs['B']);
}

}  // namespace
}  // namespace qor
