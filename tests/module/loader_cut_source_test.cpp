// Sources that end early, declared sizes beyond the memory limit, and damaged bytes: the
// loader plays what is there, refuses what would need absurd memory, and always leaves a
// module that the player can play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/module/module_invariants.h"
#include "tests/module/song_fixtures.h"

namespace qor {
namespace {

// Builds songs in memory, writes them as XM bytes, then cuts those bytes, inverts one of them or
// makes a header declare more than is stored, and loads the result. RichSong and songs made of a
// few samples go through WriteXm. The bytes reach the loader through AttemptLoad where the outcome
// or its report is checked, and through LoadFixture or LoadSong where only the module is. One test
// fills an ActiveReader itself, so that reads run short while the state still claims the full
// length. The tests share no state: each writes its own bytes and judges the module by direct
// checks, ExpectPlayableModule or both.
XmSample LoopedSample(bool sixteenBit, int frames, XmLoop loop, uint32_t loopStart,
                      uint32_t loopLength) {
    XmSample sample;
    sample.sixteenBit = sixteenBit;
    // The 16-bit ramp climbs 300 a frame from -9000 and the 8-bit one cycles from -25 to 24, so
    // neighbouring frames differ and a shifted frame shows. At frame 140 the ramp would be 33000,
    // which the cast wraps to -32536.
    for (int k = 0; k < frames; ++k)
        sample.frames.push_back(static_cast<int16_t>(sixteenBit ? k * 300 - 9000 : k % 50 - 25));
    sample.loop = loop;
    sample.loopStart = loopStart;
    sample.loopLength = loopLength;
    return sample;
}

// Three patterns and three instruments with envelopes and looped samples of both widths.
XmSong RichSong() {
    XmSong song;
    song.channelCount = 6;
    song.orders = {0, 1, 2, 1};
    song.restartPosition = 1;
    for (int p = 0; p < 3; ++p) {
        XmPattern pattern;
        pattern.rowCount = static_cast<uint16_t>(8 + p);
        // Pattern 1 alone is stored unpacked, so the prefixes and inverted bytes taken from this
        // song hit both cell forms.
        pattern.packed = p != 1;
        for (int row = 0; row < pattern.rowCount; row += 2)
            pattern.Put(row, row % 6, {static_cast<uint8_t>(20 + row), 1, 0x30, 0x0A, 0x21});
        song.patterns.push_back(pattern);
    }
    for (int i = 0; i < 3; ++i) {
        XmInstrument instrument;
        instrument.sampleMap = UniformSampleMap(0);
        // Entry 60 picks the second sample and the other entries the first, so both samples are in
        // use.
        instrument.sampleMap[60] = 1;
        instrument.volumeEnvelope = {{{0, 64}, {10, 30}, {20, 50}, {40, 0}}, 1, 1, 2, 7, {}};
        instrument.panningEnvelope = {{{0, 32}, {16, 10}}, 0, 0, 1, 5, {}};
        instrument.fadeout = 300;
        instrument.vibratoDepth = 4;
        instrument.vibratoRate = 9;
        // Both loops end before their sample does: frames 8 to 37 of 40, and 5 to 24 of 30. The
        // data take 40 bytes and 60 bytes, which the cut offsets of a later test count on.
        instrument.samples = {LoopedSample(false, 40, XmLoop::Forward, 8, 30),
                              LoopedSample(true, 30, XmLoop::PingPong, 5, 20)};
        song.instruments.push_back(instrument);
    }
    return song;
}

// The sizes run from the empty source to the whole file, so the last round is the uncut case and
// must not report an early end.
TEST(LoaderCutSource, EveryPrefixLoadsOrIsRefusedByItsHeader) {
    const std::vector<uint8_t> whole = WriteXm(RichSong());
    for (size_t size = 0; size <= whole.size(); ++size) {
        SCOPED_TRACE("prefix of " + std::to_string(size) + " bytes");
        LoadAttempt attempt = AttemptLoad({whole.begin(), whole.begin() + size});
        if (size < 4) {
            EXPECT_EQ(attempt.report.failure, LoadFailure::BadSignature);
        } else if (size < 79) {
            // With 4 to 78 bytes the signature passes but the BPM, whose low byte is byte 78, is
            // missing.
            EXPECT_EQ(attempt.report.failure, LoadFailure::BadTempo) << "the BPM is not there";
        } else {
            // From 79 bytes on a cut costs content, never the load itself: whatever the source did
            // not reach is left empty, and the report tells that it ended early.
            ASSERT_TRUE(attempt.loaded) << DescribeLoadFailure(attempt.report.failure);
            ExpectPlayableModule(*attempt.module);
            EXPECT_EQ(attempt.report.sourceEnded, size < whole.size());
        }
    }
}

// Offsets in RichSong's bytes.
constexpr size_t FirstPattern = 60 + 276;

// Row 0 of the full pattern holds notes 1 to 6, row 1 holds 7 to 12 and so on, so each cell's note
// is its index plus one and the first lost cell can be told exactly.
TEST(LoaderCutSource, PatternCutShortHasEmptyCellsFromTheCut) {
    XmSong song = RichSong();
    song.patterns.resize(2);
    XmPattern full;
    full.rowCount = 4;
    for (int row = 0; row < 4; ++row)
        for (int channel = 0; channel < 6; ++channel)
            full.Put(row, channel, {static_cast<uint8_t>(1 + row * 6 + channel), 0, 0, 0, 0});
    song.patterns[0] = full;
    std::vector<uint8_t> bytes = WriteXm(song);
    // Each cell is a mask byte and a note byte: cut in the middle of cell 10.
    bytes.resize(FirstPattern + 9 + 10 * 2 + 1);
    // The kept bytes end after the mask of cell 10. Cells 0 to 9 keep notes 1 to 10; cell 10 has
    // lost its note byte and must be empty like those after it, not half filled.
    ModulePtr module = LoadFixture(bytes);
    ASSERT_NE(module, nullptr);
    const Pattern& pattern = module->patterns[0];
    EXPECT_EQ(pattern.rowCount, 4);
    for (int c = 0; c < 24; ++c) EXPECT_EQ(pattern.cells[c].note, c < 10 ? c + 1 : 0) << c;
    // Two kinds of missing pattern differ here. Pattern 1 is declared by the file but its header
    // is cut off, so it gets one row; pattern 2 is only named by the orders, since the song was
    // shrunk to two patterns, and gets 64.
    EXPECT_EQ(module->patterns[1].rowCount, 1) << "a pattern the source never reached";
    EXPECT_EQ(module->patterns[2].rowCount, 64) << "the order table's own empty pattern";
    for (int i = 0; i < module->instrumentCount; ++i)
        EXPECT_EQ(module->instruments[i].sampleCount, 0) << i;
    ExpectPlayableModule(*module);
}

// One cut inside the data of the first of two equal samples of 100 frames, whose loop, if there is
// one, covers frames 50 to 99. The fields from length on are what the loaded sample must hold,
// counted in frames, while dataBytesPresent counts bytes.
struct SampleCutCase {
    const char* name;
    bool sixteenBit;
    XmLoop loop;
    size_t dataBytesPresent;
    uint32_t length;
    uint8_t loopMode;
    uint32_t loopStart, loopLength;
};

class LoaderSampleCutTest : public testing::TestWithParam<SampleCutCase> {};

TEST_P(LoaderSampleCutTest, KeepsTheFramesPresent) {
    const SampleCutCase& c = GetParam();
    XmSample sample = LoopedSample(c.sixteenBit, 100, c.loop, 50, 50);
    XmSong song = SongWithSamples({sample, sample});
    std::vector<uint8_t> whole = WriteXm(song);
    // The data of the two samples are the last bytes of the file, 200 for 8-bit and 400 for 16-bit
    // frames. Counting back from the end finds their start without knowing the header sizes.
    size_t dataStart = whole.size() - 2 * 100 * (c.sixteenBit ? 2 : 1);
    std::vector<uint8_t> bytes(whole.begin(), whole.begin() + dataStart + c.dataBytesPresent);
    LoadAttempt attempt = AttemptLoad(bytes);
    ASSERT_TRUE(attempt.loaded);
    const Instrument& instrument = attempt.module->instruments[0];
    ASSERT_EQ(instrument.sampleCount, 2);
    const Sample& cut = *instrument.samples[0];
    EXPECT_EQ(cut.length, c.length);
    EXPECT_EQ(cut.loopMode, c.loopMode);
    EXPECT_EQ(cut.loopStart, c.loopStart);
    EXPECT_EQ(cut.loopLength, c.loopLength);
    ModulePtr complete = LoadFixture(whole);
    ASSERT_NE(complete, nullptr);
    const Sample& original = *complete->instruments[0].samples[0];
    // For a looped sample only the 50 frames before the loop are compared with the uncut load, for
    // one without a loop all that arrived. When nothing arrived the length is 0 and no data is
    // touched.
    for (uint32_t k = 0; k < cut.length && k < 50 + (c.loop == XmLoop::None ? 50u : 0u); ++k)
        ASSERT_EQ(cut.data[k], original.data[k]) << "frame " << k;
    EXPECT_EQ(instrument.samples[1]->length, 0u) << "the second sample's data never arrived";
    EXPECT_EQ(instrument.samples[1]->data, nullptr);
    ExpectPlayableModule(*attempt.module);
    // The frame just past the loop must hold what playback meets next. For a forward loop that is
    // the loop's first frame: cut to 70 frames, data[70] equals data[50]. It lies beyond the
    // sample's length, in the guard frames, so it must be written for the shortened loop.
    if (cut.loopMode == LoopForward) {
        EXPECT_EQ(cut.data[cut.loopStart + cut.loopLength], cut.data[cut.loopStart]);
    }
    // A ping-pong loop turns round at its end, so the frame past it repeats the last one: data[70]
    // equals data[69].
    if (cut.loopMode == LoopPingPong) {
        EXPECT_EQ(cut.data[cut.loopStart + cut.loopLength],
                  cut.data[cut.loopStart + cut.loopLength - 1]);
    }
}

// Half a frame is dropped: 61 bytes of 16-bit data give 30 frames and 199 give 99. If more than 50
// frames remain, the loop keeps its start and shrinks to the rest, 99 - 50 = 49. With 50 or fewer
// nothing of the loop is left, so the sample becomes unlooped with start 0 and a loop length equal
// to its length.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderSampleCutTest,
    testing::Values(
        SampleCutCase{"ForwardCutInTheLoop", false, XmLoop::Forward, 70, 70, LoopForward, 50, 20},
        SampleCutCase{"PingPongCutInTheLoop", true, XmLoop::PingPong, 140, 70, LoopPingPong, 50,
                      20},
        SampleCutCase{"CutJustAfterTheLoopStart", false, XmLoop::Forward, 51, 51, LoopForward, 50,
                      1},
        SampleCutCase{"CutAtTheLoopStartPlaysOnce", false, XmLoop::Forward, 50, 50, LoopNone, 0,
                      50},
        SampleCutCase{"CutBeforeTheLoopPlaysOnce", true, XmLoop::PingPong, 61, 30, LoopNone, 0, 30},
        SampleCutCase{"NoLoopCut", false, XmLoop::None, 33, 33, LoopNone, 0, 33},
        SampleCutCase{"NothingArrived", true, XmLoop::Forward, 1, 0, LoopNone, 0, 0},
        SampleCutCase{"AllButTheLastByte", true, XmLoop::Forward, 199, 99, LoopForward, 50, 49}),
    [](const auto& info) { return info.param.name; });

TEST(LoaderCutSource, InstrumentsNotReachedHaveNoSamples) {
    XmSong song = RichSong();
    std::vector<uint8_t> whole = WriteXm(song);
    XmSong firstOnly = song;
    firstOnly.instruments.resize(1);
    // A file with only the first instrument is as long as the whole file up to its second one, so
    // its size is the offset where that one starts.
    size_t secondInstrument = WriteXm(firstOnly).size();
    // The extra bytes end before, inside and after the 263 bytes of the instrument header, then
    // after one 40-byte sample header, then 5 bytes into the data behind both. Only the last cut
    // leaves the sample headers whole, so the check for no samples skips it.
    for (size_t extra : {0, 2, 27, 100, 263 + 40, 263 + 80 + 5}) {
        SCOPED_TRACE(extra);
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + secondInstrument + extra);
        ModulePtr module = LoadFixture(bytes);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->instrumentCount, 3);
        EXPECT_EQ(module->instruments[0].sampleCount, 2);
        EXPECT_EQ(module->instruments[0].samples[1]->length, 30u);
        EXPECT_EQ(module->instruments[2].sampleCount, 0);
        if (extra < 263 + 80) {
            EXPECT_EQ(module->instruments[1].sampleCount, 0) << "its sample headers are cut";
        }
        ExpectPlayableModule(*module);
    }
}

// The stored 500 frames are 1000 bytes, against a claimed 200 MB. The claimed loop of 100 MB
// starts at 0 and is cut to the 500 frames present; the 400 given above is replaced by the
// override and does not come back.
TEST(LoaderCutSource, CutSourceClaimingAHugeSampleLoadsWhatIsThere) {
    XmSample sample = LoopedSample(true, 500, XmLoop::Forward, 0, 400);
    sample.lengthBytesOverride = 200u << 20;
    sample.loopLengthBytesOverride = 100u << 20;
    ModulePtr module = LoadSong(SongWithSamples({sample}));
    ASSERT_NE(module, nullptr);
    const Sample& loaded = *module->instruments[0].samples[0];
    EXPECT_EQ(loaded.length, 500u);
    EXPECT_EQ(loaded.loopMode, LoopForward);
    EXPECT_EQ(loaded.loopLength, 500u);
    ExpectPlayableModule(*module);
}

struct LimitCase {
    const char* name;
    XmSong song;
};

// Each sample stores three frames, 3 or 6 bytes by width, while its header claims the given number
// of bytes.
XmSong DeclaringSamples(std::vector<std::pair<bool, uint32_t>> widthsAndBytes) {
    std::vector<XmSample> samples;
    for (auto [sixteenBit, bytes] : widthsAndBytes) {
        XmSample sample;
        sample.sixteenBit = sixteenBit;
        sample.frames = {1, 2, 3};
        sample.lengthBytesOverride = bytes;
        samples.push_back(sample);
    }
    return SongWithSamples(samples);
}

// 25 patterns of 262 MB (the cells are allocated as declared) and a sample that holds 8 MB:
// too much only together.
XmSong PatternsAndAHeldSample() {
    XmSample sample;
    sample.sixteenBit = true;
    sample.frames.assign(4000000, 1);
    XmSong song = SongWithSamples({sample});
    // The patterns come from another song, so the channel count is set here to give their cells
    // the size that the sum needs.
    song.channelCount = 32;
    song.patterns = DeclaringLongPatterns(25).patterns;
    return song;
}

// The first song is too large by its patterns alone. The second is so by the sum: about 262
// million bytes of cells and 8 million of sample data make 270 million, above 256 * 2^20 =
// 268,435,456.
TEST(LoaderMemoryLimit, RefusesPatternsAndHeldSamplesAbove256Megabytes) {
    for (const XmSong& song : {DeclaringLongPatterns(30), PatternsAndAHeldSample()}) {
        LoadAttempt attempt = AttemptLoad(WriteXm(song));
        EXPECT_FALSE(attempt.loaded);
        EXPECT_EQ(attempt.report.failure, LoadFailure::TooLarge);
    }
}

// Each half of the refused sum must load alone, which pins the limit from below: the 25 patterns
// stay about 6 million bytes under it.
TEST(LoaderMemoryLimit, LoadsWhatFitsUnderTheLimit) {
    ModulePtr module = LoadSong(DeclaringLongPatterns(25));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->patterns[24].rowCount, 65535);
    XmSong sampleOnly = PatternsAndAHeldSample();
    sampleOnly.patterns.resize(1);
    ASSERT_NE(LoadSong(sampleOnly), nullptr);
}

// Headers that claim far more data than the file holds count only what it holds: the file
// ends early and the frames that are there load.
class LoaderClaimedSampleTest : public testing::TestWithParam<LimitCase> {};

TEST_P(LoaderClaimedSampleTest, CountsOnlyWhatTheFileHolds) {
    LoadAttempt attempt = AttemptLoad(WriteXm(GetParam().song));
    ASSERT_TRUE(attempt.loaded) << DescribeLoadFailure(attempt.report.failure);
    EXPECT_TRUE(attempt.report.sourceEnded);
    // The first sample takes every byte of data there is (3 frames of each sample stored),
    // those after it none.
    const Instrument& instrument = attempt.module->instruments[0];
    // The bounds cover every case: one sample yields 3 frames, two 16-bit ones 12 bytes or 6
    // frames, and the 8-bit sample followed by a 16-bit one 3 + 6 = 9 bytes or 9 frames.
    EXPECT_GE(instrument.samples[0]->length, 3u);
    EXPECT_LE(instrument.samples[0]->length, 9u);
    for (int j = 1; j < instrument.sampleCount; ++j)
        EXPECT_EQ(instrument.samples[j]->length, 0u) << j;
}

// Loaded frames take two bytes each, so 200 MB of 8-bit data would need 400 MB. The two samples of
// 140 MB pass the limit only together, and the largest lengths would wrap if added in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderClaimedSampleTest,
    testing::Values(
        LimitCase{"EightBitSampleOf200Megabytes", DeclaringSamples({{false, 200u << 20}})},
        LimitCase{"SixteenBitSampleOf250Megabytes", DeclaringSamples({{true, 250u << 20}})},
        LimitCase{"TwoSixteenBitSamples",
                  DeclaringSamples({{true, 140u << 20}, {true, 140u << 20}})},
        LimitCase{"LargestLengths", DeclaringSamples({{false, 0xFFFFFFFF}, {true, 0xFFFFFFFF}})}),
    [](const auto& info) { return info.param.name; });

// A reader over the whole file that stops delivering after `limit` bytes (kept in the
// state's handle), although its state still holds the rest.
uint32_t ReadUpToLimit(ReaderState& state, void* destination, uint32_t count) {
    const int64_t end = std::min<int64_t>(state.sourceSize, state.sourceHandle);
    // A seek may land beyond the limit, since SeekWithin clamps to the full size. With a limit of
    // 100 and position 300 the difference is -200; without the clamp to 0 it would turn into a
    // huge unsigned count.
    const int64_t left = std::max<int64_t>(0, end - state.sourcePosition);
    const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(count, left));
    std::memcpy(destination, state.sourceData + state.sourcePosition, n);
    state.sourcePosition += static_cast<int32_t>(n);
    return n;
}

int32_t SeekWithin(ReaderState& state, int32_t offset, int32_t mode) {
    // The sum is formed in 64 bits so that a large offset cannot overflow before it is clamped to
    // the source.
    int64_t position = offset;
    if (mode != SeekFromStart) position += state.sourcePosition;
    state.sourcePosition = static_cast<int32_t>(std::clamp<int64_t>(position, 0, state.sourceSize));
    return state.sourcePosition;
}

// Samples and patterns of two modules, field by field and frame by frame.
void ExpectSameContent(const Module& expected, const Module& actual) {
    // The counts are asserted before the loops index both modules by them.
    ASSERT_EQ(expected.patternSlotCount, actual.patternSlotCount);
    for (int p = 0; p < expected.patternSlotCount; ++p) {
        const Pattern& a = expected.patterns[p];
        const Pattern& b = actual.patterns[p];
        ASSERT_EQ(a.rowCount, b.rowCount) << "pattern " << p;
        EXPECT_EQ(std::memcmp(a.cells, b.cells, sizeof(Cell) * a.rowCount * expected.channelCount),
                  0)
            << "pattern " << p;
    }
    ASSERT_EQ(expected.instrumentCount, actual.instrumentCount);
    for (int i = 0; i < expected.instrumentCount; ++i) {
        ASSERT_EQ(expected.instruments[i].sampleCount, actual.instruments[i].sampleCount);
        for (int j = 0; j < expected.instruments[i].sampleCount; ++j) {
            const Sample& a = *expected.instruments[i].samples[j];
            const Sample& b = *actual.instruments[i].samples[j];
            ASSERT_EQ(a.length, b.length) << "instrument " << i << " sample " << j;
            EXPECT_EQ(a.loopStart, b.loopStart);
            EXPECT_EQ(a.loopLength, b.loopLength);
            EXPECT_EQ(a.loopMode, b.loopMode);
            // Either both samples have data or neither has, which must be settled before the bytes
            // are compared. The comparison includes the guard frames, at two bytes a frame.
            ASSERT_EQ(a.data == nullptr, b.data == nullptr);
            if (a.data != nullptr) {
                EXPECT_EQ(std::memcmp(a.data, b.data, (a.length + SampleGuardFrames) * 2), 0);
            }
        }
    }
}

TEST(LoaderCutSource, AReaderThatStopsDeliveringLoadsAsTheFileCutThere) {
    const std::vector<uint8_t> whole = WriteXm(RichSong());
    // The two lambdas do nothing because the test fills the reader's state itself.
    const SourceReader stopping{[](ReaderState&, uintptr_t) {}, [](ReaderState&) {}, ReadUpToLimit,
                                SeekWithin};
    for (size_t size = 60; size <= whole.size(); ++size) {
        SCOPED_TRACE("delivering " + std::to_string(size) + " bytes");
        LoadAttempt cut = AttemptLoad({whole.begin(), whole.begin() + size});
        ActiveReader reader{stopping, {}};
        reader.state.sourceData = whole.data();
        // The state claims the whole file, so a loader that went by this size instead of the count
        // each read returns would differ from the cut load.
        reader.state.sourceSize = static_cast<int32_t>(whole.size());
        reader.state.sourceHandle = static_cast<intptr_t>(size);
        ModulePtr module{new Module{}};
        LoadReport report;
        const bool loaded = LoadModuleWithReport(*module, reader, report);
        ASSERT_EQ(loaded, cut.loaded);
        if (loaded) ExpectSameContent(*cut.module, *module);
        // A failed ASSERT in a helper leaves only that helper, so the loop has to stop itself.
        if (HasFatalFailure()) return;
    }
}

TEST(LoaderDamagedBytes, EveryInvertedByteLoadsAPlayableModuleOrIsRefused) {
    const std::vector<uint8_t> whole = WriteXm(RichSong());
    for (size_t offset = 0; offset < whole.size(); ++offset) {
        SCOPED_TRACE("byte " + std::to_string(offset));
        std::vector<uint8_t> bytes = whole;
        // Inverting all eight bits changes the byte whatever its value, 0x08 to 0xF7 for instance,
        // and so throws counts, lengths and flags far off.
        bytes[offset] ^= 0xFF;
        LoadAttempt attempt = AttemptLoad(bytes);
        if (attempt.loaded) {
            ExpectPlayableModule(*attempt.module);
        } else {
            // A refusal must carry one of these five reasons; another one fails the test even
            // though nothing was loaded.
            LoadFailure failure = attempt.report.failure;
            EXPECT_TRUE(failure == LoadFailure::BadSignature || failure == LoadFailure::BadTempo ||
                        failure == LoadFailure::EmptySong ||
                        failure == LoadFailure::TooManySamples || failure == LoadFailure::TooLarge)
                << DescribeLoadFailure(failure);
        }
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace qor
