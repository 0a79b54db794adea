// The writer's bytes against the XM layout, offset by offset, so that a fault shared by the
// writer and the loader cannot hide behind a round trip.
#include "tools/xmwriter/xm_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace qor {
namespace {

// Reads the low byte first: 04 01 gives 0x0104. at() throws past the end, so output that is too
// short fails the test instead of reading stray memory.
uint16_t At16(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}
uint32_t At32(const std::vector<uint8_t>& bytes, size_t offset) {
    // The cast comes before the shift because a uint16_t would be promoted to int, and a high half
    // of 0x8000 or more would overflow it.
    return At16(bytes, offset) | static_cast<uint32_t>(At16(bytes, offset + 2)) << 16;
}
// Zero bytes are kept, as the size is given. Nothing checks the range, so offset + size must lie
// within the bytes.
std::string Text(const std::vector<uint8_t>& bytes, size_t offset, size_t size) {
    return std::string(bytes.begin() + offset, bytes.begin() + offset + size);
}

// The header size at offset 60 counts from its own field: 20 bytes of fields and 256 order entries
// make 276, so the next block starts at 336. In a song without patterns that is the first
// instrument.
constexpr size_t FirstPattern = 60 + 276;

// A song of `channels` channels whose one order entry plays the one pattern.
XmSong OnePatternSong(uint16_t channels, const XmPattern& pattern) {
    XmSong song;
    song.channelCount = channels;
    song.orders = {0};
    song.patterns = {pattern};
    return song;
}

// What follows the first pattern's nine header bytes, to the end of the file.
std::vector<uint8_t> AfterPatternHeader(const std::vector<uint8_t>& bytes) {
    return std::vector<uint8_t>(bytes.begin() + FirstPattern + 9, bytes.end());
}

TEST(XmWriter, ModuleHeaderFieldsSitAtTheirOffsets) {
    XmSong song;
    song.name = "fixture";
    song.trackerName = "writer";
    song.channelCount = 6;
    song.restartPosition = 1;
    song.flags = 0;
    song.tempo = 5;
    song.bpm = 140;
    song.orders = {2, 0, 1};
    song.patterns.resize(3);
    song.instruments.resize(2);
    std::vector<uint8_t> bytes = WriteXm(song);
    EXPECT_EQ(Text(bytes, 0, 17), "Extended Module: ");
    // The explicit length keeps the zero in the literal, so the padding after the seven letters is
    // checked as well.
    EXPECT_EQ(Text(bytes, 17, 8), std::string("fixture\0", 8));
    EXPECT_EQ(bytes[37], 0x1A);
    EXPECT_EQ(Text(bytes, 38, 6), "writer");
    // XM version 1.04, stored as 04 01.
    EXPECT_EQ(At16(bytes, 58), 0x0104);
    EXPECT_EQ(At32(bytes, 60), 276u);
    EXPECT_EQ(At16(bytes, 64), 3);
    EXPECT_EQ(At16(bytes, 66), 1);
    EXPECT_EQ(At16(bytes, 68), 6);
    EXPECT_EQ(At16(bytes, 70), 3);
    EXPECT_EQ(At16(bytes, 72), 2);
    EXPECT_EQ(At16(bytes, 74), 0);
    EXPECT_EQ(At16(bytes, 76), 5);
    EXPECT_EQ(At16(bytes, 78), 140);
    EXPECT_EQ(bytes[80], 2);
    EXPECT_EQ(bytes[81], 0);
    EXPECT_EQ(bytes[82], 1);
    EXPECT_EQ(bytes[83], 0);
    // The last of the 256 order entries, at 80 + 255; unused entries are zero.
    EXPECT_EQ(bytes[335], 0);
    EXPECT_EQ(At32(bytes, FirstPattern), 9u) << "the first pattern follows the order table";
}

// Size 20 leaves no room for the order table, 276 is the usual size and 300 adds 24 bytes. The
// pattern must move along each time, to 80, 336 and 360.
TEST(XmWriter, HeaderSizeOverrideCutsOrPadsTheHeader) {
    for (uint32_t size : {20u, 276u, 300u}) {
        XmSong song;
        song.orders = {0};
        song.headerSizeOverride = size;
        song.patterns.resize(1);
        std::vector<uint8_t> bytes = WriteXm(song);
        EXPECT_EQ(At32(bytes, 60), size);
        EXPECT_EQ(At32(bytes, 60 + size), 9u) << size;
    }
}

TEST(XmWriter, PackedCellsCarryMaskBytes) {
    XmPattern pattern;
    pattern.rowCount = 2;
    pattern.Put(0, 1, {49, 3, 0, 0x0C, 0x20}).Put(1, 0, {0, 0, 0x40, 0, 0});
    std::vector<uint8_t> bytes = WriteXm(OnePatternSong(2, pattern));
    // Bit 0x80 marks a mask byte, and the low five bits say which of note, instrument, volume,
    // effect and parameter follow. Row 0 is an empty cell, then 0x9B with four values, its zero
    // volume left out; row 1 is 0x84 with the volume, then an empty cell.
    const std::vector<uint8_t> data = {
        0x80, 0x80 | 0x01 | 0x02 | 0x08 | 0x10, 49, 3, 0x0C, 0x20, 0x80 | 0x04, 0x40, 0x80};
    EXPECT_EQ(bytes[FirstPattern + 4], 0) << "packing type";
    EXPECT_EQ(At16(bytes, FirstPattern + 5), 2);
    EXPECT_EQ(At16(bytes, FirstPattern + 7), data.size());
    EXPECT_EQ(AfterPatternHeader(bytes), data);
}

TEST(XmWriter, UnpackedCellsAreFiveBytesEach) {
    XmPattern pattern;
    pattern.rowCount = 2;
    pattern.packed = false;
    pattern.Put(1, 0, {97, 1, 2, 3, 4});
    std::vector<uint8_t> bytes = WriteXm(OnePatternSong(1, pattern));
    // Two rows of one channel at five bytes make 10. Empty cells are written out in full, with no
    // mask byte.
    const std::vector<uint8_t> data = {0, 0, 0, 0, 0, 97, 1, 2, 3, 4};
    EXPECT_EQ(At16(bytes, FirstPattern + 7), 10);
    EXPECT_EQ(AfterPatternHeader(bytes), data);
}

TEST(XmWriter, AHeaderExtensionFollowsTheNineHeaderBytesAndCountsInTheLength) {
    XmPattern pattern;
    pattern.rowCount = 1;
    pattern.headerExtension = {0xAA, 0xBB};
    XmSong song = OnePatternSong(1, pattern);
    std::vector<uint8_t> bytes = WriteXm(song);
    EXPECT_EQ(At32(bytes, FirstPattern), 11u);
    EXPECT_EQ(At16(bytes, FirstPattern + 7), 1) << "the packed size counts only the data";
    // The helper always skips exactly nine bytes, so the extension shows up ahead of the 0x80 of
    // the single empty cell.
    EXPECT_EQ(AfterPatternHeader(bytes), (std::vector<uint8_t>{0xAA, 0xBB, 0x80}));
    // 5 is less than the nine bytes really written, yet it must be stored as it stands, which lets
    // tests build headers that lie.
    song.patterns[0].headerLengthOverride = 5;
    EXPECT_EQ(At32(WriteXm(song), FirstPattern), 5u);
}

TEST(XmWriter, CellsOutsideThePatternAreNotWritten) {
    XmPattern pattern;
    pattern.rowCount = 1;
    // With one row and one channel, these miss by a row too many, a channel too many and a
    // negative row. Only the empty cell 0x80 may remain.
    pattern.Put(1, 0, {1, 1, 0, 0, 0}).Put(0, 1, {1, 1, 0, 0, 0}).Put(-1, 0, {1, 1, 0, 0, 0});
    std::vector<uint8_t> bytes = WriteXm(OnePatternSong(1, pattern));
    EXPECT_EQ(AfterPatternHeader(bytes), std::vector<uint8_t>{0x80});
}

// Stores no patterns, so the instrument starts right at FirstPattern, and the offsets in the tests
// below count from there.
XmSong SongWithInstrument(const XmInstrument& instrument) {
    XmSong song;
    song.orders = {0};
    song.instruments = {instrument};
    return song;
}

TEST(XmWriter, InstrumentHeaderFieldsSitAtTheirOffsets) {
    XmInstrument instrument;
    instrument.name = "lead";
    instrument.sampleMap = UniformSampleMap(1);
    // A different last entry shows that the map runs over all 96 notes, offsets 33 to 128.
    instrument.sampleMap[95] = 0;
    instrument.volumeEnvelope = {{{0, 64}, {10, 32}, {20, 0}}, 1, 0, 2, 7, {}};
    instrument.panningEnvelope = {{{0, 32}, {5, 60}}, 0, 0, 1, 1, {}};
    instrument.vibratoType = 2;
    instrument.vibratoSweep = 3;
    instrument.vibratoDepth = 4;
    instrument.vibratoRate = 5;
    instrument.fadeout = 0x1234;
    XmSample sample;
    sample.frames = {1, 2};
    instrument.samples = {sample, sample};
    std::vector<uint8_t> bytes = WriteXm(SongWithInstrument(instrument));
    const size_t start = FirstPattern;  // no patterns
    EXPECT_EQ(At32(bytes, start), 263u);
    EXPECT_EQ(Text(bytes, start + 4, 4), "lead");
    EXPECT_EQ(At16(bytes, start + 27), 2);
    EXPECT_EQ(At32(bytes, start + 29), 40u);
    EXPECT_EQ(bytes[start + 33], 1);
    EXPECT_EQ(bytes[start + 33 + 95], 0);
    // A point takes four bytes, x then y in 16 bits each, so point 1 starts 4 bytes into its
    // envelope.
    EXPECT_EQ(At16(bytes, start + 129 + 4), 10);      // volume point 1 x
    EXPECT_EQ(At16(bytes, start + 129 + 4 + 2), 32);  // volume point 1 y
    EXPECT_EQ(At16(bytes, start + 177 + 4 + 2), 60);  // panning point 1 y
    // In order: the point counts of volume and panning (3, 2); sustain, loop start and loop end of
    // volume (1, 0, 2), then of panning (0, 0, 1); both types (7, 1); and the four vibrato values.
    const uint8_t fields[] = {3, 2, 1, 0, 2, 0, 0, 1, 7, 1, 2, 3, 4, 5};
    for (size_t i = 0; i < sizeof fields; ++i)
        EXPECT_EQ(bytes[start + 225 + i], fields[i]) << "offset " << 225 + i;
    EXPECT_EQ(At16(bytes, start + 239), 0x1234);
    EXPECT_EQ(At32(bytes, start + 263), 2u) << "first sample header after the header";
    // Nothing may follow the two 40-byte sample headers and the two bytes of data each sample has.
    EXPECT_EQ(bytes.size(), start + 263 + 2 * 40 + 2 * 2);
}

// With no samples the header ends after the sample count, 29 bytes in, leaving out the map,
// envelopes and the rest.
TEST(XmWriter, InstrumentWithoutSamplesHasAShortHeader) {
    XmInstrument instrument;
    std::vector<uint8_t> bytes = WriteXm(SongWithInstrument(instrument));
    EXPECT_EQ(At32(bytes, FirstPattern), 29u);
    EXPECT_EQ(bytes.size(), FirstPattern + 29);
}

TEST(XmWriter, InstrumentOverridesAreStoredAsGiven) {
    XmInstrument instrument;
    instrument.headerSizeOverride = 33;
    instrument.sampleCountOverride = 17;
    std::vector<uint8_t> bytes = WriteXm(SongWithInstrument(instrument));
    EXPECT_EQ(At32(bytes, FirstPattern), 33u);
    EXPECT_EQ(At16(bytes, FirstPattern + 27), 17);
    // The file is as long as the overridden header says, 33 bytes instead of 29, and the claimed
    // 17 samples add neither headers nor data.
    EXPECT_EQ(bytes.size(), FirstPattern + 33);
}

TEST(XmWriter, SampleHeaderGivesLengthsInBytesAndTheType) {
    XmSample sample;
    sample.name = "kick";
    sample.sixteenBit = true;
    sample.frames = {1, 2, 3, 4};
    sample.loop = XmLoop::PingPong;
    sample.loopStart = 1;
    sample.loopLength = 2;
    sample.volume = 40;
    sample.finetune = -16;
    sample.panning = 200;
    sample.relativeNote = -12;
    XmInstrument instrument;
    instrument.samples = {sample};
    std::vector<uint8_t> bytes = WriteXm(SongWithInstrument(instrument));
    const size_t header = FirstPattern + 263;
    // Frames are doubled for 16-bit data: 4 become 8 bytes, the loop start 1 becomes 2 and the
    // loop length 2 becomes 4.
    EXPECT_EQ(At32(bytes, header), 8u);
    EXPECT_EQ(At32(bytes, header + 4), 2u);
    EXPECT_EQ(At32(bytes, header + 8), 4u);
    EXPECT_EQ(bytes[header + 12], 40);
    // Signed fields are stored as two's complement: -16 is 0xF0, and the relative note -12 below
    // is 0xF4.
    EXPECT_EQ(bytes[header + 13], 0xF0);
    // 0x10 marks 16-bit data and 0x02 the ping-pong loop.
    EXPECT_EQ(bytes[header + 14], 0x12);
    EXPECT_EQ(bytes[header + 15], 200);
    EXPECT_EQ(bytes[header + 16], 0xF4);
    EXPECT_EQ(Text(bytes, header + 18, 4), "kick");
}

struct DeltaCase {
    const char* name;
    bool sixteenBit;
    std::vector<int16_t> frames;
    std::vector<uint8_t> stored;
};

class XmWriterDeltaTest : public testing::TestWithParam<DeltaCase> {};

TEST_P(XmWriterDeltaTest, StoresDifferences) {
    XmSample sample;
    sample.sixteenBit = GetParam().sixteenBit;
    sample.frames = GetParam().frames;
    XmInstrument instrument;
    instrument.samples = {sample};
    std::vector<uint8_t> bytes = WriteXm(SongWithInstrument(instrument));
    // Past the instrument header and the one sample header; comparing to the end of the file also
    // catches surplus bytes.
    const size_t data = FirstPattern + 263 + 40;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + data, bytes.end()), GetParam().stored);
}

// Each value is stored as its difference from the one before, starting from 0 and wrapping at the
// sample width. In 8 bits, -1 - 1 = -2 is 0xFE, and -128 - 127 = -255 wraps to 1. In 16 bits,
// 32767 + 1000 = 33767 is 0x83E7, stored low byte first.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmWriterDeltaTest,
    testing::Values(DeltaCase{"EightBit", false, {1, -1, 3, 127, -128}, {1, 0xFE, 4, 124, 1}},
                    DeltaCase{"SixteenBit",
                              true,
                              {1000, -1000, 32767, -32768},
                              {0xE8, 0x03, 0x30, 0xF8, 0xE7, 0x83, 0x01, 0x00}}),
    [](const auto& info) { return info.param.name; });

TEST(XmWriter, RawDataAndTrailingBytesAreWrittenVerbatim) {
    XmSample sample;
    // Raw bytes skip the difference coding, which would have turned 7, 8, 9 into 7, 1, 1, and
    // their count becomes the stored length.
    sample.rawData = std::vector<uint8_t>{7, 8, 9};
    XmInstrument instrument;
    instrument.samples = {sample};
    XmSong song = SongWithInstrument(instrument);
    song.trailing = {0xAA, 0xBB};
    std::vector<uint8_t> bytes = WriteXm(song);
    const size_t header = FirstPattern + 263;
    EXPECT_EQ(At32(bytes, header), 3u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + header + 40, bytes.end()),
              (std::vector<uint8_t>{7, 8, 9, 0xAA, 0xBB}));
}

}  // namespace
}  // namespace qor
