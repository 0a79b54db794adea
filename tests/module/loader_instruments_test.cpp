// Instruments: header fields, header sizes, sample counts and the envelope bounds.
#include <gtest/gtest.h>

#include "tests/module/module_invariants.h"
#include "tests/module/song_fixtures.h"

namespace qor {
namespace {

// Songs with hand-made instruments are stored, loaded and compared field by field, first with
// ordinary values and then at the edges of sample counts, header sizes and envelope limits.
// ShortSample gives each sample two equal frames, so a loaded sample can be recognised by its
// value, which comes back multiplied by 256. SongWithSamples places such samples in instrument 0,
// and StoredEnvelope turns a table row into an envelope used for both volume and panning.
// Out-of-range envelope data is corrected and still loads, whereas too many samples refuse the
// whole module.
XmSample ShortSample(int16_t value) {
    XmSample sample;
    sample.frames = {value, value};
    return sample;
}

TEST(LoaderInstruments, ReadsTheHeaderFields) {
    XmSong song = SongWithSamples({ShortSample(1), ShortSample(2)});
    XmInstrument& instrument = song.instruments[0];
    // Notes 0 to 47 use sample 0 and 48 to 95 use sample 1, so the checks at 47 and 48 would catch
    // a map shifted by one.
    for (int note = 0; note < 96; ++note) instrument.sampleMap[note] = note < 48 ? 0 : 1;
    // After the points come sustain, loop start, loop end, type and an optional point count that
    // is left unset here, so the count follows the points.
    instrument.volumeEnvelope = {{{0, 64}, {8, 40}, {16, 20}, {32, 0}}, 1, 1, 2, 7, {}};
    // Panning differs from volume in count, indices and type, so a loader that mixed up the two
    // envelopes would fail.
    instrument.panningEnvelope = {{{0, 32}, {4, 0}, {8, 64}}, 2, 0, 1, 3, {}};
    instrument.vibratoType = 1;
    instrument.vibratoSweep = 20;
    instrument.vibratoDepth = 8;
    instrument.vibratoRate = 40;
    instrument.fadeout = 128;
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    const Instrument& loaded = module->instruments[0];
    EXPECT_EQ(loaded.sampleCount, 2);
    EXPECT_EQ(loaded.sampleMap[47], 0);
    EXPECT_EQ(loaded.sampleMap[48], 1);
    EXPECT_EQ(loaded.volumePointCount, 4);
    EXPECT_EQ(loaded.volumeEnvelope[1].x, 8);
    EXPECT_EQ(loaded.volumeEnvelope[1].y, 40);
    EXPECT_EQ(loaded.volumeEnvelope[3].x, 32);
    EXPECT_EQ(loaded.volumeSustain, 1);
    EXPECT_EQ(loaded.volumeLoopStart, 1);
    EXPECT_EQ(loaded.volumeLoopEnd, 2);
    EXPECT_EQ(loaded.volumeType, 7);
    EXPECT_EQ(loaded.panningPointCount, 3);
    EXPECT_EQ(loaded.panningEnvelope[2].y, 64);
    EXPECT_EQ(loaded.panningSustain, 2);
    EXPECT_EQ(loaded.panningLoopStart, 0);
    EXPECT_EQ(loaded.panningLoopEnd, 1);
    EXPECT_EQ(loaded.panningType, 3);
    EXPECT_EQ(loaded.vibratoType, 1);
    EXPECT_EQ(loaded.vibratoSweep, 20);
    EXPECT_EQ(loaded.vibratoDepth, 8);
    EXPECT_EQ(loaded.vibratoRate, 40);
    // The stored fadeout of 128 is doubled on load.
    EXPECT_EQ(loaded.fadeout, 256);
    EXPECT_EQ(loaded.samples[1]->data[0], 2 * 256);
    ExpectPlayableModule(*module);
}

TEST(LoaderInstruments, FadeoutIsDoubledInSixteenBits) {
    // The result keeps its low 16 bits: 0x8001 doubled is 0x10002, which leaves 2. The first
    // element is written as a pair so that the bare braces after it get their type.
    for (auto [stored, doubled] : {std::pair{0, 0}, {1, 2}, {0x0FFF, 0x1FFE}, {0x8001, 2}}) {
        XmSong song = SongWithSamples({ShortSample(1)});
        song.instruments[0].fadeout = static_cast<uint16_t>(stored);
        ModulePtr module = LoadSong(song);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->instruments[0].fadeout, doubled) << stored;
    }
}

struct SampleCountCase {
    const char* name;
    int samples;
};

class LoaderSampleSlotsTest : public testing::TestWithParam<SampleCountCase> {};

TEST_P(LoaderSampleSlotsTest, SlotsPastTheSamplesReferToTheDummy) {
    std::vector<XmSample> samples;
    // Values start at 1, so the first sample cannot be mistaken for silence.
    for (int j = 0; j < GetParam().samples; ++j) samples.push_back(ShortSample(int16_t(j + 1)));
    ModulePtr module = LoadSong(SongWithSamples(samples));
    ASSERT_NE(module, nullptr);
    const Instrument& instrument = module->instruments[0];
    EXPECT_EQ(instrument.sampleCount, GetParam().samples);
    for (int j = 0; j < GetParam().samples; ++j)
        EXPECT_EQ(instrument.samples[j]->data[0], (j + 1) * 256) << j;
    ExpectPlayableModule(*module);
}

// Sixteen is the highest count that loads; one more is refused by the next test.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderSampleSlotsTest,
                         testing::Values(SampleCountCase{"None", 0}, SampleCountCase{"One", 1},
                                         SampleCountCase{"Three", 3},
                                         SampleCountCase{"Sixteen", 16}),
                         [](const auto& info) { return info.param.name; });

// An excess sample count is not cut down to 16: the load fails as a whole with its own failure
// code.
TEST(LoaderInstruments, SeventeenSamplesFailTheLoad) {
    std::vector<XmSample> samples(17, ShortSample(1));
    XmSong song = SongWithSamples(samples);
    LoadAttempt attempt = AttemptLoad(WriteXm(song));
    EXPECT_FALSE(attempt.loaded);
    EXPECT_EQ(attempt.report.failure, LoadFailure::TooManySamples);
}

TEST(LoaderInstruments, InstrumentWithoutSamplesEndsAtItsHeaderSize) {
    XmSong song = EmptySong();
    song.instruments.resize(2);
    // With 33 bytes declared, offset 32 is the last byte of the first instrument and the second
    // begins right after it.
    song.instruments[0].headerSizeOverride = 33;
    song.instruments[1].samples = {ShortSample(9)};
    song.instruments[1].sampleMap = UniformSampleMap(0);
    std::vector<uint8_t> bytes = WriteXm(song);
    // Bytes after the sample count that a sample-less instrument does not read.
    const size_t first = 60 + 276 + 9 + 64 * 4;
    // The offset adds up to 601: 60 bytes before the header size, 276 of header, 9 of pattern
    // header and 64 rows of four one-byte empty cells. Filling offsets 29 and 32 marks both ends
    // of the unread stretch with values that would show if they were taken as data.
    bytes[first + 29] = 0xFF;
    bytes[first + 32] = 0xFF;
    ModulePtr module = LoadFixture(bytes);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->instruments[0].sampleCount, 0);
    EXPECT_EQ(module->instruments[1].sampleCount, 1);
    // The second instrument's sample comes out right only if reading resumed exactly 33 bytes
    // after the start of the first.
    EXPECT_EQ(module->instruments[1].samples[0]->data[0], 9 * 256);
}

TEST(LoaderInstruments, HeaderSizeMovesTheSampleHeaders) {
    // The sample headers follow wherever the declared size ends. The fadeout must read the same at
    // each size, which shows that the longer sizes only add bytes after the known fields.
    for (uint32_t headerSize : {241u, 263u, 300u}) {
        XmSong song = SongWithSamples({ShortSample(3)});
        song.instruments[0].headerSizeOverride = headerSize;
        song.instruments[0].fadeout = 7;
        ModulePtr module = LoadSong(song);
        ASSERT_NE(module, nullptr) << headerSize;
        EXPECT_EQ(module->instruments[0].fadeout, 14) << headerSize;
        EXPECT_EQ(module->instruments[0].samples[0]->length, 2u) << headerSize;
        EXPECT_EQ(module->instruments[0].samples[0]->data[1], 3 * 256) << headerSize;
    }
}

// Only the count and the type have expected values of their own, because the loader corrects those
// two and leaves the sustain and loop indices as stored.
struct EnvelopeCase {
    const char* name;
    uint8_t pointCount;
    uint8_t sustain, loopStart, loopEnd, type;
    uint8_t expectedCount;
    uint8_t expectedType;
};

class LoaderEnvelopeTest : public testing::TestWithParam<EnvelopeCase> {};

XmEnvelope StoredEnvelope(const EnvelopeCase& c) {
    XmEnvelope envelope;
    // Twelve points are always written, at x 0, 4, up to 44 with y falling from 60 to 49. Only the
    // declared count varies, so counts of 13 and 255 claim more points than exist.
    for (int i = 0; i < 12; ++i)
        envelope.points.push_back({static_cast<uint16_t>(4 * i), static_cast<uint16_t>(60 - i)});
    envelope.pointCountOverride = c.pointCount;
    envelope.sustain = c.sustain;
    envelope.loopStart = c.loopStart;
    envelope.loopEnd = c.loopEnd;
    envelope.type = c.type;
    return envelope;
}

TEST_P(LoaderEnvelopeTest, BoundsVolumeAndPanningEnvelopesAlike) {
    const EnvelopeCase& c = GetParam();
    XmSong song = SongWithSamples({ShortSample(1)});
    song.instruments[0].volumeEnvelope = StoredEnvelope(c);
    song.instruments[0].panningEnvelope = StoredEnvelope(c);
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    const Instrument& instrument = module->instruments[0];
    EXPECT_EQ(instrument.volumePointCount, c.expectedCount);
    EXPECT_EQ(instrument.volumeType, c.expectedType);
    EXPECT_EQ(instrument.panningPointCount, c.expectedCount);
    EXPECT_EQ(instrument.panningType, c.expectedType);
    EXPECT_EQ(instrument.volumeSustain, c.sustain) << "indices stay as stored";
    EXPECT_EQ(instrument.panningLoopEnd, c.loopEnd);
    ExpectPlayableModule(*module);
}

// Type bit 1 switches the envelope on, 2 sustain and 4 the loop. An index must lie below the
// bounded point count; if not, only its own bit goes: sustain 4 of 4 points turns type 7 into 5,
// and a bad loop start or end turns it into 3. Index 9 with type 1 changes nothing, as neither bit
// is set. No points clear the type altogether, and counts above 12 become 12, where index 11 is
// still valid.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderEnvelopeTest,
    testing::Values(EnvelopeCase{"Valid", 4, 1, 0, 3, 7, 4, 7},
                    EnvelopeCase{"OnePointStaysOn", 1, 0, 0, 0, 7, 1, 7},
                    EnvelopeCase{"NoPointsTurnOff", 0, 0, 0, 0, 7, 0, 0},
                    EnvelopeCase{"TwoPointsAreEnough", 2, 1, 0, 1, 7, 2, 7},
                    EnvelopeCase{"ThirteenPointsAreTwelve", 13, 11, 0, 11, 7, 12, 7},
                    EnvelopeCase{"AllOnesPointCount", 255, 0, 0, 1, 5, 12, 5},
                    EnvelopeCase{"SustainAtCountClearsSustain", 4, 4, 0, 3, 7, 4, 5},
                    EnvelopeCase{"LoopStartAtCountClearsLoop", 4, 1, 4, 3, 7, 4, 3},
                    EnvelopeCase{"LoopEndPastCountClearsLoop", 4, 1, 0, 200, 7, 4, 3},
                    EnvelopeCase{"BadIndicesWithoutTheirBitsStay", 3, 9, 9, 9, 1, 3, 1},
                    EnvelopeCase{"OtherTypeBitsStay", 3, 0, 0, 2, 0xF7, 3, 0xF7}),
    [](const auto& info) { return info.param.name; });

// Only an envelope without points is turned off, each envelope by its own count.
TEST(LoaderInstruments, EnvelopesOfOnePointStayOn) {
    struct Case {
        uint8_t volumeCount, panningCount;
        uint8_t volumeType, panningType;
    };
    // The mixed rows give one envelope no points and the other a single one, so switching off the
    // first must leave the type of the second alone.
    const Case cases[] = {{1, 1, 7, 3}, {0, 1, 0, 3}, {1, 0, 7, 0}};
    for (const Case& c : cases) {
        // The casts to int make the counts print as numbers; a uint8_t would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message() << int{c.volumeCount} << " " << int{c.panningCount});
        XmSong song = SongWithSamples({ShortSample(1)});
        song.instruments[0].volumeEnvelope = {{{5, 40}}, 0, 0, 0, 7, c.volumeCount};
        song.instruments[0].panningEnvelope = {{{3, 48}}, 0, 0, 0, 3, c.panningCount};
        ModulePtr module = LoadSong(song);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->instruments[0].volumeType, c.volumeType);
        EXPECT_EQ(module->instruments[0].panningType, c.panningType);
        ExpectPlayableModule(*module);
    }
}

TEST(LoaderInstruments, EnvelopeValuesAbove64Are64) {
    XmSong song = SongWithSamples({ShortSample(1)});
    // 65 is the first value over the limit. 0xFFFF shows that values are compared as unsigned,
    // since as a signed 16-bit number it would be -1 and slip under an upper bound.
    song.instruments[0].volumeEnvelope = {{{0, 64}, {5, 65}, {9, 0xFFFF}}, 0, 0, 0, 1, {}};
    song.instruments[0].panningEnvelope = {{{0, 100}, {5, 32}}, 0, 0, 0, 1, {}};
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    const Instrument& instrument = module->instruments[0];
    EXPECT_EQ(instrument.volumeEnvelope[0].y, 64);
    EXPECT_EQ(instrument.volumeEnvelope[1].y, 64);
    EXPECT_EQ(instrument.volumeEnvelope[2].y, 64);
    // Only y is limited; the position of the same point stays as stored.
    EXPECT_EQ(instrument.volumeEnvelope[2].x, 9);
    EXPECT_EQ(instrument.panningEnvelope[0].y, 64);
    EXPECT_EQ(instrument.panningEnvelope[1].y, 32);
}

}  // namespace
}  // namespace qor
