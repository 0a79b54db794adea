// Samples: header fields, loop types, loop bounds, delta decoding of both widths and the
// guard frames after the data.
#include <gtest/gtest.h>

#include <random>

#include "tests/module/module_invariants.h"
#include "tests/module/song_fixtures.h"

namespace qor {
namespace {

// Builds small songs in memory, loads them and compares the resulting Sample with values worked
// out by hand. A test fills an XmSample, wraps it with SongWithSamples, passes it to LoadSong and
// reads the result through LoadedSample. Setting frames leaves the encoding to the song writer,
// while rawData fixes the stored bytes, so that decoding can be checked on its own. Each test
// asserts a non-null module first, because LoadedSample follows the module and slot pointers
// unchecked.
const Sample& LoadedSample(const ModulePtr& module, int slot = 0) {
    return *module->instruments[0].samples[slot];
}

// Frame k holds (k + 1) * step, so Ramp(10, 3) gives 3, 6, ..., 30. Starting at step and not at 0
// keeps the first frame distinct from the zeros expected after the data.
std::vector<int16_t> Ramp(int count, int16_t step = 1) {
    std::vector<int16_t> frames;
    for (int k = 0; k < count; ++k) frames.push_back(static_cast<int16_t>((k + 1) * step));
    return frames;
}

TEST(LoaderSamples, ReadsTheHeaderFields) {
    XmSample sample;
    sample.frames = Ramp(4);
    sample.volume = 48;
    sample.finetune = -100;
    sample.panning = 255;
    sample.relativeNote = -24;
    ModulePtr module = LoadSong(SongWithSamples({sample}));
    ASSERT_NE(module, nullptr);
    const Sample& loaded = LoadedSample(module);
    EXPECT_EQ(loaded.length, 4u);
    EXPECT_EQ(loaded.volume, 48);
    EXPECT_EQ(loaded.finetune, -100);
    EXPECT_EQ(loaded.panning, 255) << "widened without sign";
    EXPECT_EQ(loaded.relativeNote, -24);
    EXPECT_EQ(loaded.bits, 16);
    EXPECT_EQ(loaded.loopMode, LoopNone);
}

TEST(LoaderSamples, EightBitBytesDecodeAsARunningSumTimes256) {
    XmSample sample;
    // The sums are 1, then 1 + 255 = 256, which wraps to 0, then 3. Times 256 that gives 256, 0
    // and 768.
    sample.rawData = std::vector<uint8_t>{1, 255, 3};
    ModulePtr module = LoadSong(SongWithSamples({sample}));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Frames(LoadedSample(module), 3), (std::vector<int16_t>{256, 0, 768}));
}

TEST(LoaderSamples, EightBitSumWrapsModulo256) {
    XmSample sample;
    // The sums are 0x7F, 0x80 and 0x100, the last cut to 0. As a signed byte 0x80 is -128, hence
    // the frame -0x8000.
    sample.rawData = std::vector<uint8_t>{0x7F, 0x01, 0x80};
    ModulePtr module = LoadSong(SongWithSamples({sample}));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Frames(LoadedSample(module), 3), (std::vector<int16_t>{0x7F00, -0x8000, 0}));
}

TEST(LoaderSamples, SixteenBitValuesDecodeAsALittleEndianRunningSum) {
    XmSample sample;
    sample.sixteenBit = true;
    // The byte pairs are 0x0100 = 256, 0x7FFF = 32767 and 2. The second sum, 33023, wraps to 33023
    // - 65536 = -32513, and the third is -32511.
    sample.rawData = std::vector<uint8_t>{0x00, 0x01, 0xFF, 0x7F, 0x02, 0x00};
    ModulePtr module = LoadSong(SongWithSamples({sample}));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Frames(LoadedSample(module), 3), (std::vector<int16_t>{256, -32513, -32511}));
}

struct RoundTripCase {
    const char* name;
    bool sixteenBit;
    std::vector<int16_t> frames;
    // Kept apart from frames because 8-bit input comes back scaled by 256, while 16-bit input
    // comes back unchanged.
    std::vector<int16_t> loaded;
};

class LoaderDeltaRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(LoaderDeltaRoundTripTest, FramesComeBackAsWritten) {
    XmSample sample;
    sample.sixteenBit = GetParam().sixteenBit;
    sample.frames = GetParam().frames;
    ModulePtr module = LoadSong(SongWithSamples({sample}));
    ASSERT_NE(module, nullptr);
    const Sample& loaded = LoadedSample(module);
    ASSERT_EQ(loaded.length, GetParam().loaded.size());
    EXPECT_EQ(Frames(loaded, loaded.length), GetParam().loaded);
}

// Neighbouring extremes give differences that do not fit the stored width: 127 to -128 is -255, or
// 1 modulo 256, and 32767 to -32768 is -65535, or 1 modulo 65536. The sums must wrap the same way
// to restore the frames.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderDeltaRoundTripTest,
                         testing::Values(RoundTripCase{"EightBitExtremes",
                                                       false,
                                                       {0, 127, -128, 127, -1, 1},
                                                       {0, 127 * 256, -128 * 256, 127 * 256, -256,
                                                        256}},
                                         RoundTripCase{"SixteenBitExtremes",
                                                       true,
                                                       {32767, -32768, 32767, 0, -1, 12345},
                                                       {32767, -32768, 32767, 0, -1, 12345}}),
                         [](const auto& info) { return info.param.name; });

// Every length from 0 to 40 frames, around the blocks the sums are added up in, with
// differences that wrap in either direction; and a sample that continues the sum of an
// earlier one in the file, which must start from 0 again.
TEST(LoaderSamples, EveryShortLengthDecodesInEitherWidth) {
    std::mt19937 random(22);
    std::uniform_int_distribution<int> values(-32768, 32767);
    for (bool sixteenBit : {false, true}) {
        for (uint32_t length = 0; length <= 40; ++length) {
            SCOPED_TRACE(testing::Message() << (sixteenBit ? "16-bit, " : "8-bit, ") << length);
            std::vector<XmSample> samples(2);
            std::vector<int16_t> expected[2];
            for (int j = 0; j < 2; ++j) {
                samples[j].sixteenBit = sixteenBit;
                for (uint32_t k = 0; k < length; ++k) {
                    // The shift keeps the upper byte, taking -32768..32767 to -128..127, the range
                    // of an 8-bit frame. Times 256 it still fits int16_t.
                    const int value = sixteenBit ? values(random) : values(random) >> 8;
                    samples[j].frames.push_back(static_cast<int16_t>(value));
                    expected[j].push_back(static_cast<int16_t>(sixteenBit ? value : value * 256));
                }
            }
            ModulePtr module = LoadSong(SongWithSamples(samples));
            ASSERT_NE(module, nullptr);
            for (int j = 0; j < 2; ++j) {
                const Sample& loaded = LoadedSample(module, j);
                ASSERT_EQ(loaded.length, length);
                // An empty sample has null data, so there are no frames to compare.
                if (length != 0) {
                    EXPECT_EQ(Frames(loaded, length), expected[j]) << j;
                }
            }
        }
    }
}

// 100000 frames take 100000 bytes at 8 bits and 200000 at 16, so the running sum has to carry on
// wherever the loader splits its reading.
TEST(LoaderSamples, LongSamplesDecodeAcrossReadChunks) {
    for (bool sixteenBit : {false, true}) {
        XmSample sample;
        sample.sixteenBit = sixteenBit;
        // The 16-bit values climb by 37 and wrap: k = 886 gives 32782, stored as -32754. The 8-bit
        // values stay within -100..99, so they fit a signed byte.
        for (int k = 0; k < 100000; ++k)
            sample.frames.push_back(
                static_cast<int16_t>(sixteenBit ? k * 37 : (k * 7) % 200 - 100));
        ModulePtr module = LoadSong(SongWithSamples({sample}));
        ASSERT_NE(module, nullptr);
        const Sample& loaded = LoadedSample(module);
        ASSERT_EQ(loaded.length, 100000u);
        for (uint32_t k = 0; k < loaded.length; ++k) {
            int16_t expected =
                sixteenBit ? sample.frames[k] : static_cast<int16_t>(sample.frames[k] * 256);
            ASSERT_EQ(loaded.data[k], expected) << "frame " << k << (sixteenBit ? " 16" : " 8");
        }
        ExpectPlayableSample(loaded, "long sample");
    }
}

// One loop as the header states it and as the loader should hand it over. Inputs are in bytes,
// outputs in frames. Where loopMode is LoopNone, the expected loop spans the whole sample, from 0
// for length frames.
struct LoopCase {
    const char* name;
    bool sixteenBit;
    uint8_t type;
    uint32_t lengthBytes, loopStartBytes, loopLengthBytes;
    uint8_t loopMode;
    uint32_t length, loopStart, loopLength;
};

class LoaderLoopTest : public testing::TestWithParam<LoopCase> {};

TEST_P(LoaderLoopTest, NormalisesTheLoop) {
    const LoopCase& c = GetParam();
    XmSample sample;
    sample.sixteenBit = c.sixteenBit;
    // Gives the data as many frames as the declared length covers, so 20 bytes at 16 bits become
    // 10 frames. The overrides then put the case's own type and bounds in the header.
    sample.frames.assign(c.lengthBytes / (c.sixteenBit ? 2 : 1), 1);
    sample.typeOverride = c.type;
    sample.lengthBytesOverride = c.lengthBytes;
    sample.loopStartBytesOverride = c.loopStartBytes;
    sample.loopLengthBytesOverride = c.loopLengthBytes;
    if (c.lengthBytes % 2 == 1 && c.sixteenBit)
        sample.rawData = std::vector<uint8_t>(c.lengthBytes);
    ModulePtr module = LoadSong(SongWithSamples({sample}));
    ASSERT_NE(module, nullptr);
    const Sample& loaded = LoadedSample(module);
    EXPECT_EQ(loaded.loopMode, c.loopMode);
    EXPECT_EQ(loaded.length, c.length);
    EXPECT_EQ(loaded.loopStart, c.loopStart);
    EXPECT_EQ(loaded.loopLength, c.loopLength);
    ExpectPlayableSample(loaded, c.name);
}

// Halving rounds down: start 5 and length 7 become 2 and 3, and a one-byte loop becomes 0 frames,
// hence none. A loop past the end is cut there, so start 6 and length 100 in 10 frames leave 4.
// With length 0xFFFFFFFF the 32-bit sum 6 + 0xFFFFFFFF wraps to 5, so comparing that sum with the
// length would miss the overrun. Type 0xE5 is forward because its two low bits are 01.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderLoopTest,
    testing::Values(
        LoopCase{"NoLoopPlaysTheWhole", false, 0x00, 10, 3, 4, LoopNone, 10, 0, 10},
        LoopCase{"Forward", false, 0x01, 10, 2, 8, LoopForward, 10, 2, 8},
        LoopCase{"PingPong", false, 0x02, 10, 2, 5, LoopPingPong, 10, 2, 5},
        LoopCase{"BothLoopBitsArePingPong", false, 0x03, 10, 2, 5, LoopPingPong, 10, 2, 5},
        LoopCase{"OtherTypeBitsIgnored", false, 0xE5, 10, 2, 5, LoopForward, 10, 2, 5},
        LoopCase{"SixteenBitHalvesBytes", true, 0x11, 20, 4, 10, LoopForward, 10, 2, 5},
        LoopCase{"SixteenBitOddBytesRoundDown", true, 0x12, 20, 5, 7, LoopPingPong, 10, 2, 3},
        LoopCase{"SixteenBitLoopOfOneByteIsNone", true, 0x11, 20, 6, 1, LoopNone, 10, 0, 10},
        LoopCase{"LoopLengthZeroIsNone", false, 0x01, 10, 4, 0, LoopNone, 10, 0, 10},
        LoopCase{"LoopPastTheEndEndsThere", false, 0x01, 10, 6, 100, LoopForward, 10, 6, 4},
        LoopCase{"LoopOverflowingEndsThere", false, 0x02, 10, 6, 0xFFFFFFFF, LoopPingPong, 10, 6,
                 4},
        LoopCase{"LoopStartingAtTheEndIsNone", false, 0x01, 10, 10, 5, LoopNone, 10, 0, 10},
        LoopCase{"LoopStartingFarOutIsNone", false, 0x02, 10, 0xFFFFFFF0, 0x20, LoopNone, 10, 0,
                 10},
        LoopCase{"LoopOfTheLastFrame", false, 0x01, 10, 9, 1, LoopForward, 10, 9, 1},
        LoopCase{"EmptySampleWithALoop", false, 0x01, 0, 0, 4, LoopNone, 0, 0, 0}),
    [](const auto& info) { return info.param.name; });

// guardIndex is the frame just after the loop, loopStart + loopLength. The case without a loop
// pairs 1000 with the value 0, which changes none of the expected frames.
struct GuardCase {
    const char* name;
    XmLoop loop;
    uint32_t loopStart, loopLength;
    uint32_t guardIndex;
    int16_t guardValue;  // as stored, before the 8-bit scaling
};

class LoaderGuardFrameTest : public testing::TestWithParam<GuardCase> {};

// Reads on past length through the SampleGuardFrames extra frames, which the loader must have
// allocated and, apart from the guard, left at zero.
TEST_P(LoaderGuardFrameTest, WritesTheGuardFrameAndZeros) {
    const GuardCase& c = GetParam();
    XmSample sample;
    sample.frames = Ramp(10, 3);  // 3, 6, ..., 30
    sample.loop = c.loop;
    sample.loopStart = c.loopStart;
    sample.loopLength = c.loopLength;
    ModulePtr module = LoadSong(SongWithSamples({sample}));
    ASSERT_NE(module, nullptr);
    const Sample& loaded = LoadedSample(module);
    ASSERT_EQ(loaded.length, 10u);
    for (uint32_t k = 0; k < 10 + SampleGuardFrames; ++k) {
        int16_t expected = k < 10 ? static_cast<int16_t>((k + 1) * 3 * 256) : 0;
        // Applied last, because a loop that ends inside the data has its guard on top of a real
        // frame.
        if (k == c.guardIndex) expected = static_cast<int16_t>(c.guardValue * 256);
        EXPECT_EQ(loaded.data[k], expected) << "frame " << k;
    }
}

// Frame k holds 3 * (k + 1). The forward loop from 2 copies frame 2, which is 9, and the ping-pong
// loop copies its last frame, 9, which is 30. A loop of 4 from frame 1 ends at 5, so frame 5 loses
// its 18 to 6 (frame 1) or 15 (frame 4).
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderGuardFrameTest,
    testing::Values(GuardCase{"ForwardCopiesTheLoopStart", XmLoop::Forward, 2, 8, 10, 9},
                    GuardCase{"PingPongCopiesTheLastLoopFrame", XmLoop::PingPong, 2, 8, 10, 30},
                    GuardCase{"ForwardLoopInsideOverwritesAFrame", XmLoop::Forward, 1, 4, 5, 6},
                    GuardCase{"PingPongLoopInsideOverwritesAFrame", XmLoop::PingPong, 1, 4, 5, 15},
                    GuardCase{"NoneWritesNoGuard", XmLoop::None, 0, 0, 1000, 0}),
    [](const auto& info) { return info.param.name; });

// The empty sample takes no bytes from the file, so the next one must still decode from its own
// first byte.
TEST(LoaderSamples, EmptySampleHasNoDataAndReadsNothing) {
    XmSample empty;
    XmSample next;
    next.frames = {4, 8};
    ModulePtr module = LoadSong(SongWithSamples({empty, next}));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadedSample(module, 0).data, nullptr);
    EXPECT_EQ(LoadedSample(module, 0).length, 0u);
    EXPECT_EQ(Frames(LoadedSample(module, 1), 2), (std::vector<int16_t>{4 * 256, 8 * 256}));
}

// Five bytes hold two whole frames and a spare byte, 0x99. The spare must be skipped, or the next
// sample would begin with it and all that follows would shift by one.
TEST(LoaderSamples, OddSixteenBitByteLengthIsConsumedWhole) {
    XmSample odd;
    odd.sixteenBit = true;
    odd.rawData = std::vector<uint8_t>{0x10, 0x00, 0x20, 0x00, 0x99};
    XmSample next;
    next.frames = {5};
    XmSong song = SongWithSamples({odd, next});
    XmInstrument following;
    following.samples = {next};
    song.instruments.push_back(following);
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadedSample(module, 0).length, 2u);
    // The sums are 0x10 and 0x10 + 0x20 = 0x30. The third frame lies past length, and its 0 shows
    // that 0x99 was not decoded.
    EXPECT_EQ(Frames(LoadedSample(module, 0), 3), (std::vector<int16_t>{0x10, 0x30, 0}));
    EXPECT_EQ(LoadedSample(module, 1).data[0], 5 * 256);
    EXPECT_EQ(module->instruments[1].samples[0]->data[0], 5 * 256);
    ExpectPlayableModule(*module);
}

// One byte makes 1 / 2 = 0 frames, so the slot looks like an empty sample, yet the byte has to be
// passed over for the next sample to give 6.
TEST(LoaderSamples, SixteenBitSampleOfOneByteConsumesIt) {
    XmSample odd;
    odd.sixteenBit = true;
    odd.rawData = std::vector<uint8_t>{0x77};
    XmSample next;
    next.frames = {6};
    ModulePtr module = LoadSong(SongWithSamples({odd, next}));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadedSample(module, 0).length, 0u);
    EXPECT_EQ(LoadedSample(module, 0).data, nullptr);
    EXPECT_EQ(LoadedSample(module, 1).data[0], 6 * 256);
}

}  // namespace
}  // namespace qor
