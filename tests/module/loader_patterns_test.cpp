// Patterns: slots for the order table, both cell forms, the cell corrections, over-wide
// modules and patterns without rows.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/module/module_invariants.h"
#include "tests/module/song_fixtures.h"

namespace qor {
namespace {

// Writes small songs with chosen pattern bytes, loads them and checks row counts and single cells.
// A cell is found at row * channel count + channel, with the count the module keeps, not the one
// stored. Many tests put a marker note in the pattern after the one under test: since patterns are
// read one after another, the marker arrives intact only if the loader took exactly the right
// number of bytes before it. The parameterized tests run the same checks on packed and unpacked
// cells, or on one raw cell at a time.
bool IsEmpty(const Cell& cell) {
    return cell.note == 0 && cell.instrument == 0 && cell.volume == 0 && cell.effect == 0 &&
           cell.parameter == 0;
}

// A pattern does not carry its width, so the caller passes the module's channel count; too large a
// count would read past the cells. With no cells the answer is true.
bool AllEmpty(const Pattern& pattern, int channelCount) {
    for (int c = 0; c < pattern.rowCount * channelCount; ++c)
        if (!IsEmpty(pattern.cells[c])) return false;
    return true;
}

TEST(LoaderPatterns, OrderTableBeyondTheStoredPatternsGetsEmptyPatterns) {
    XmSong song = EmptySong();
    song.orders = {0, 5, 1, 9};
    // Only orders 0, 5 and 1 are played, so the highest pattern in use is 5 and six are needed.
    // Two are stored; slots 2 to 5 are filled with 64 empty rows each.
    song.songLengthOverride = 3;
    song.patterns.resize(2);
    song.patterns[1].rowCount = 8;
    song.patterns[1].Put(7, 3, {12, 1, 0, 0, 0});
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->usedPatternCount, 6);
    EXPECT_EQ(module->patternSlotCount, 6) << "pattern 9 is only past the song length";
    EXPECT_EQ(module->patterns[1].rowCount, 8);
    // Row 7, channel 3 of four channels is cell 31, the last of the eight rows.
    EXPECT_EQ(module->patterns[1].cells[7 * 4 + 3].note, 12);
    for (int p = 2; p < 6; ++p) {
        EXPECT_EQ(module->patterns[p].rowCount, 64) << p;
        EXPECT_TRUE(AllEmpty(module->patterns[p], 4)) << p;
    }
    ExpectPlayableModule(*module);
}

TEST(LoaderPatterns, LoadsStoredPatternsTheOrdersDoNotUse) {
    XmSong song = EmptySong();
    song.patterns.resize(4);
    song.patterns[3].rowCount = 2;
    song.patterns[3].Put(1, 0, {30, 0, 0, 0, 0});
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    // The used count follows the orders, the slot count also covers what is stored, so pattern 3
    // is loaded although no order names it. Its cell 4 is row 1, channel 0.
    EXPECT_EQ(module->usedPatternCount, 1);
    EXPECT_EQ(module->patternSlotCount, 4);
    EXPECT_EQ(module->patterns[3].cells[4].note, 30);
}

TEST(LoaderPatterns, PackedSizeZeroIsAnEmptyPatternAndReadsNothing) {
    XmSong song = EmptySong();
    song.patterns.resize(2);
    song.patterns[0].rowCount = 16;
    // An empty rawData makes the packed size 0. The 16 rows of the header must survive, and no
    // byte may be taken as a cell, or the note of pattern 1 would be lost.
    song.patterns[0].rawData = std::vector<uint8_t>{};
    song.patterns[1].Put(0, 0, {40, 0, 0, 0, 0});
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->patterns[0].rowCount, 16);
    EXPECT_TRUE(AllEmpty(module->patterns[0], 4));
    EXPECT_EQ(module->patterns[1].cells[0].note, 40);
}

TEST(LoaderPatterns, PackedSizeOnlyTellsWhetherThereIsData) {
    XmSong song = EmptySong();
    song.patterns.resize(2);
    song.patterns[0].rowCount = 1;
    song.patterns[0].Put(0, 2, {20, 0, 0, 0, 0});
    // One row of four channels needs at least four bytes, one per cell, so a size of 1 is too
    // small. The loader has to decode until the row is full; stopping after one byte would lose
    // note 20 and start the next pattern in the wrong place.
    song.patterns[0].packedSizeOverride = 1;
    song.patterns[1].Put(0, 0, {40, 0, 0, 0, 0});
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->patterns[0].cells[2].note, 20);
    EXPECT_EQ(module->patterns[1].cells[0].note, 40);
}

// The packed data starts at the declared header length when it is longer than 9 bytes and
// lies inside the file; a shorter one, or one past the end, is taken as 9 bytes.
TEST(LoaderPatterns, TheDeclaredHeaderLengthPlacesThePackedData) {
    struct Case {
        const char* name;
        std::vector<uint8_t> extension;
        // Without a value the header length agrees with the extension, 9 + 11 = 20 in the first
        // case. A value is stored in its place.
        std::optional<uint32_t> storedLength;
        std::vector<uint8_t> data;
        uint8_t note;  // of channel 0 in row 0
    };
    // For two channels: mask 0x81 announces a note alone, 49, and 0x80 is a cell with no fields.
    const std::vector<uint8_t> noteAndEmpty = {0x81, 49, 0x80};
    // The skipped bytes are chosen to be noticed. Eleven times 0xFF would decode as cells with
    // every field, and 0x81, 30, 0x80 would fill the row with note 30 in place of 49. For lengths
    // 0 and 5 the data follows the 9 header bytes directly, so starting any earlier would take
    // header bytes for cells.
    const Case cases[] = {
        {"length 20: 11 bytes skipped", std::vector<uint8_t>(11, 0xFF), std::nullopt, noteAndEmpty,
         49},
        {"length 9", {}, std::nullopt, noteAndEmpty, 49},
        {"length 0 reads on after the 9 bytes", {}, 0u, noteAndEmpty, 49},
        {"length 5 reads on after the 9 bytes", {}, 5u, noteAndEmpty, 49},
        {"a length past the end of the file is not followed", {}, 0x7FFFFFF0u, noteAndEmpty, 49},
        {"length 12 of 3 bytes read as cells otherwise",
         {0x81, 30, 0x80},
         std::nullopt,
         noteAndEmpty,
         49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmSong song = EmptySong();
        song.channelCount = 2;
        song.patterns.resize(2);
        song.patterns[0].rowCount = 1;
        song.patterns[0].headerExtension = c.extension;
        song.patterns[0].headerLengthOverride = c.storedLength;
        song.patterns[0].rawData = c.data;
        song.patterns[1].rowCount = 1;
        song.patterns[1].Put(0, 1, {40, 0, 0, 0, 0});
        ModulePtr module = LoadSong(song);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->patterns[0].cells[0].note, c.note);
        EXPECT_TRUE(IsEmpty(module->patterns[0].cells[1]));
        EXPECT_EQ(module->patterns[1].cells[1].note, 40) << "the next pattern follows the data";
    }
}

struct RawCellCase {
    const char* name;
    std::vector<uint8_t> data;  // one cell of a one-channel, one-row pattern
    Cell expected;
};

class LoaderRawCellTest : public testing::TestWithParam<RawCellCase> {};

// The expected cell alone would not show a wrong byte count. Note 60 in the next pattern does: a
// byte too many or too few shifts the header in front of it.
TEST_P(LoaderRawCellTest, DecodesTheCell) {
    XmSong song = EmptySong();
    song.channelCount = 1;
    song.patterns.resize(2);
    song.patterns[0].rowCount = 1;
    song.patterns[0].rawData = GetParam().data;
    song.patterns[1].rowCount = 1;
    song.patterns[1].Put(0, 0, {60, 0, 0, 0, 0});
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    const Cell& cell = module->patterns[0].cells[0];
    const Cell& expected = GetParam().expected;
    EXPECT_EQ(cell.note, expected.note);
    EXPECT_EQ(cell.instrument, expected.instrument);
    EXPECT_EQ(cell.volume, expected.volume);
    EXPECT_EQ(cell.effect, expected.effect);
    EXPECT_EQ(cell.parameter, expected.parameter);
    EXPECT_EQ(module->patterns[1].cells[0].note, 60) << "the next pattern starts after the cell";
}

// A first byte with bit 7 set is a mask whose bits 0 to 4 announce note, instrument, volume,
// effect and parameter. 0x80 | 0x02 | 0x10 is 0x92, so 7 is the instrument and 0x44 the parameter.
// With bit 7 clear the first byte is itself the note and four more follow, even when it is 0. Two
// corrections apply in both forms: note 97 becomes NoteKeyOff, while 98, 200 and 254 stay, and an
// instrument above 128 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderRawCellTest,
    testing::Values(
        RawCellCase{"MaskAlone", {0x80}, {0, 0, 0, 0, 0}},
        RawCellCase{"FirstByteZeroIsANoteOfZero", {0, 3, 0x40, 0x0F, 6}, {0, 3, 0x40, 0x0F, 6}},
        RawCellCase{"PlainCell", {49, 1, 0x10, 0x0A, 0x0F}, {49, 1, 0x10, 0x0A, 0x0F}},
        RawCellCase{"MaskOfEveryField", {0x9F, 49, 2, 0x20, 0x01, 0x33}, {49, 2, 0x20, 1, 0x33}},
        RawCellCase{"MaskSkipsClearedFields", {0x80 | 0x02 | 0x10, 7, 0x44}, {0, 7, 0, 0, 0x44}},
        RawCellCase{"MaskIgnoresBits5And6", {0x80 | 0x60 | 0x01, 20}, {20, 0, 0, 0, 0}},
        RawCellCase{"KeyOffPlain", {97, 0, 0, 0, 0}, {NoteKeyOff, 0, 0, 0, 0}},
        RawCellCase{"KeyOffMasked", {0x81, 97}, {NoteKeyOff, 0, 0, 0, 0}},
        RawCellCase{"StoredKeyOffValueStays", {0x81, 255}, {NoteKeyOff, 0, 0, 0, 0}},
        RawCellCase{"HighestNoteStays", {0x81, 96}, {96, 0, 0, 0, 0}},
        RawCellCase{"NoteAboveKeyOffStays", {0x81, 98}, {98, 0, 0, 0, 0}},
        RawCellCase{"NoteWithBit7Stays", {0x81, 200}, {200, 0, 0, 0, 0}},
        RawCellCase{"HighestStoredNoteStays", {0x81, 254}, {254, 0, 0, 0, 0}},
        RawCellCase{"PlainNoteAboveKeyOffStays", {120, 1, 0, 0, 0}, {120, 1, 0, 0, 0}},
        RawCellCase{"Instrument128Stays", {0x82, 128}, {0, 128, 0, 0, 0}},
        RawCellCase{"Instrument129IsNone", {0x82, 129}, {0, 0, 0, 0, 0}},
        RawCellCase{"Instrument255IsNone", {1, 255, 0, 0, 0}, {1, 0, 0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

class LoaderPackingTest : public testing::TestWithParam<bool> {};

TEST_P(LoaderPackingTest, BothFormsGiveTheSameCells) {
    XmSong song = EmptySong();
    XmPattern& pattern = song.patterns[0];
    pattern.rowCount = 4;
    pattern.packed = GetParam();
    // The cells are put in out of row order, so a right result depends on row and channel alone.
    // Note 96 and instrument 128 are the highest values that must pass unchanged, and 97 must turn
    // into NoteKeyOff in both forms.
    pattern.Put(0, 0, {1, 1, 0x10, 0x0C, 0x20})
        .Put(1, 3, {96, 128, 0, 0, 0})
        .Put(3, 2, {0, 0, 0, 0x0F, 0x03})
        .Put(2, 1, {97, 0, 0, 0, 0});
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    const Cell* cells = module->patterns[0].cells;
    EXPECT_EQ(cells[0].note, 1);
    EXPECT_EQ(cells[0].instrument, 1);
    EXPECT_EQ(cells[0].volume, 0x10);
    EXPECT_EQ(cells[0].effect, 0x0C);
    EXPECT_EQ(cells[0].parameter, 0x20);
    EXPECT_EQ(cells[1 * 4 + 3].note, 96);
    EXPECT_EQ(cells[1 * 4 + 3].instrument, 128);
    EXPECT_EQ(cells[3 * 4 + 2].effect, 0x0F);
    EXPECT_EQ(cells[3 * 4 + 2].parameter, 0x03);
    EXPECT_EQ(cells[2 * 4 + 1].note, NoteKeyOff);
    // The count of filled cells among the 16 shows that nothing landed outside the four places
    // checked above.
    int filled = 0;
    for (int c = 0; c < 16; ++c) filled += IsEmpty(cells[c]) ? 0 : 1;
    EXPECT_EQ(filled, 4);
}

// Every combination of present fields, in a pattern whose data spans several of the blocks
// the loader reads it in, so that cells of every size also straddle a block's end.
TEST_P(LoaderPackingTest, EveryFieldCombinationAcrossReadBlocks) {
    constexpr int Channels = 20;
    constexpr int Rows = 256;
    const auto cellAt = [](int row, int channel) {
        // The five bits say which fields are present. Since 7 is odd, 32 rows in a row give each
        // channel all 32 combinations. Row 1, channel 2 has 7 + 6 = 13, binary 01101: note 4,
        // volume 0x11 and effect 3, with no instrument or parameter.
        const int mask = (row * 7 + channel * 3) % 32;
        const auto field = [&](int bit, int value) {
            return static_cast<uint8_t>((mask & (1 << bit)) != 0 ? value : 0);
        };
        // Present fields are never 0, so they differ from absent ones. Notes stay within 1 to 96
        // and instruments within 1 to 128, clear of the loader's corrections, so the loaded cell
        // can be compared with the written one directly.
        return XmCell{field(0, 1 + (row + channel) % 96), field(1, 1 + (row * 3 + channel) % 128),
                      field(2, 0x10 + row % 0x40), field(3, 1 + channel % 35),
                      field(4, 1 + (row * 5 + channel) % 255)};
    };
    XmSong song = EmptySong();
    song.channelCount = Channels;
    song.patterns.resize(2);
    // The reference is taken after the resize, which may move the patterns and would leave an
    // earlier one dangling.
    XmPattern& pattern = song.patterns[0];
    pattern.rowCount = Rows;
    pattern.packed = GetParam();
    for (int row = 0; row < Rows; ++row)
        for (int channel = 0; channel < Channels; ++channel)
            pattern.Put(row, channel, cellAt(row, channel));
    song.patterns[1].rowCount = 1;
    song.patterns[1].Put(0, 19, {50, 0, 0, 0, 0});
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    for (int row = 0; row < Rows; ++row) {
        for (int channel = 0; channel < Channels; ++channel) {
            const XmCell expected = cellAt(row, channel);
            const Cell& cell = module->patterns[0].cells[row * Channels + channel];
            SCOPED_TRACE(testing::Message() << "row " << row << " channel " << channel);
            EXPECT_EQ(cell.note, expected.note);
            EXPECT_EQ(cell.instrument, expected.instrument);
            EXPECT_EQ(cell.volume, expected.volume);
            EXPECT_EQ(cell.effect, expected.effect);
            EXPECT_EQ(cell.parameter, expected.parameter);
        }
        // Stopping after the first bad row keeps one lost byte from reporting failures in
        // thousands of following cells.
        if (HasFailure()) return;
    }
    EXPECT_EQ(module->patterns[1].cells[19].note, 50) << "the next pattern follows the data";
}

INSTANTIATE_TEST_SUITE_P(Forms, LoaderPackingTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Packed" : "Unpacked"; });

class LoaderWideTest : public testing::TestWithParam<bool> {};

// Columns 32 to 39 have to be read and dropped. A loader that skipped reading them would begin row
// 1 at column 32 of row 0, and its first note would be 33 with instrument 1 in place of note 1
// with instrument 2.
TEST_P(LoaderWideTest, DecodesEveryColumnAndKeepsTheFirst32) {
    XmSong song = EmptySong();
    song.channelCount = 40;
    song.patterns.resize(2);
    XmPattern& wide = song.patterns[0];
    wide.rowCount = 3;
    wide.packed = GetParam();
    for (int row = 0; row < 3; ++row)
        for (int channel = 0; channel < 40; ++channel)
            wide.Put(row, channel,
                     {static_cast<uint8_t>(1 + channel), static_cast<uint8_t>(1 + row), 0, 0, 0});
    song.patterns[1].rowCount = 2;
    song.patterns[1].Put(1, 31, {77, 0, 0, 0, 0});
    LoadAttempt attempt = AttemptLoad(WriteXm(song));
    ASSERT_TRUE(attempt.loaded);
    const Module& module = *attempt.module;
    // The module holds the reduced count and the report the stored one. Cells lie 32 to a row from
    // here on, so row 2, channel 0 is cell 64 and not 80.
    EXPECT_EQ(module.channelCount, 32);
    EXPECT_EQ(attempt.report.storedChannelCount, 40);
    for (int row = 0; row < 3; ++row) {
        for (int channel = 0; channel < 32; ++channel) {
            const Cell& cell = module.patterns[0].cells[row * 32 + channel];
            EXPECT_EQ(cell.note, 1 + channel);
            EXPECT_EQ(cell.instrument, 1 + row);
        }
    }
    EXPECT_EQ(module.patterns[1].rowCount, 2);
    // Channel 31 is the last one kept, and this note also shows that the dropped columns of the
    // wide pattern were consumed.
    EXPECT_EQ(module.patterns[1].cells[1 * 32 + 31].note, 77);
    ExpectPlayableModule(module);
}

INSTANTIATE_TEST_SUITE_P(Forms, LoaderWideTest, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Packed" : "Unpacked"; });

// Without channels a row holds no cell data, yet the ten rows must remain, since the row count
// comes from the header and not from the cells.
TEST(LoaderPatterns, NoChannelsLoadsPatternsWithoutCells) {
    XmSong song = EmptySong();
    song.channelCount = 0;
    song.patterns[0].rowCount = 10;
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->channelCount, 0);
    EXPECT_EQ(module->patterns[0].rowCount, 10);
    ExpectPlayableModule(*module);
}

TEST(LoaderPatterns, PatternOfNoRowsGetsOneEmptyRow) {
    XmSong song = EmptySong();
    song.patterns.resize(2);
    song.patterns[0].rowCount = 0;
    // The byte would be a valid empty cell, but with a row count of 0 there is no cell to put it
    // in. The pattern still gets one row, four empty cells, so that the player has a row to stand
    // on.
    song.patterns[0].rawData = std::vector<uint8_t>{0x80};  // data the row count does not cover
    song.patterns[1].rowCount = 1;
    std::vector<uint8_t> bytes = WriteXm(song);
    ModulePtr module = LoadFixture(bytes);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->patterns[0].rowCount, 1);
    EXPECT_TRUE(AllEmpty(module->patterns[0], 4));
    ExpectPlayableModule(*module);
}

// A count well above the usual 256 rows must not be clamped. The note sits in the last cell, 999 *
// 4 + 3 = 3999, which exists only if all 1000 rows do.
TEST(LoaderPatterns, KeepsLongPatterns) {
    XmSong song = EmptySong();
    song.patterns[0].rowCount = 1000;
    song.patterns[0].Put(999, 3, {5, 0, 0, 0, 0});
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->patterns[0].rowCount, 1000);
    EXPECT_EQ(module->patterns[0].cells[999 * 4 + 3].note, 5);
}

}  // namespace
}  // namespace qor
