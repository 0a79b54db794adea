// RenderBlock: the tick layout across blocks, the tick length read after the tick runs,
// the conversion to 16 bits, and the ring block it writes.
#include "player/ring_render/render_block.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "player/mixer/frame_kernels.h"
#include "player/output/sample_conversion.h"
#include "player/output/sample_conversion_avx512.h"
#include "player/ring_render/player_state.h"
#include "tests/output/rendering_player.h"
#include "tests/support/module_fixture.h"
#include "tests/support/one_sample_instrument.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

constexpr uint8_t NoteC4 = 49;
constexpr uint8_t EffectSetTempo = 15;  // F

// A looped 16-bit sample of one value, panned hard to one side.
XmInstrument ConstantInstrument(int16_t value, uint8_t panning) {
    XmSample sample;
    sample.sixteenBit = true;
    sample.frames.assign(64, value);
    sample.loop = XmLoop::Forward;
    sample.loopLength = 64;
    sample.panning = panning;
    return OneSampleInstrument(sample);
}

// One tick per row at BPM 134 (822 frames per tick). Instrument 1 sounds on the left only
// (panning 0), instrument 2 on the right only (panning 255).
XmSong TickSong() {
    XmSong song;
    song.channelCount = 3;
    song.tempo = 1;
    song.bpm = 134;
    song.orders = {0};
    song.patterns.push_back(XmPattern{});
    song.instruments = {ConstantInstrument(10000, 0), ConstantInstrument(10000, 255)};
    return song;
}

// The first frame (left or right side) at or after `from` in the block that is not 0.
int FirstSounding(const int16_t* block, int side, int from = 0) {
    for (int frame = from; frame < BlockFrames; ++frame)
        if (block[2 * frame + side] != 0) return frame;
    return -1;
}

TEST(RenderBlock, At134BpmBlock1BeginsWithTheLast760FramesOfTheSecondTick) {
    XmSong song = TickSong();
    song.patterns[0].Put(1, 0, {NoteC4, 1, 0, 0, 0}).Put(2, 1, {NoteC4, 2, 0, 0, 0});
    RenderingPlayer rendering(song);
    RenderBlock(*rendering.player);
    EXPECT_EQ(rendering.player->writeBlock, 1);
    EXPECT_EQ(rendering.module->tickSamplesLeft, 760u);
    RenderBlock(*rendering.player);
    EXPECT_EQ(rendering.module->tickSamplesLeft, 698u);  // 822 - (884 - 760)
    // Row 1 starts at frame 822 of block 0 with a ramp from weight 0; row 2 at frame 760
    // of block 1.
    EXPECT_EQ(FirstSounding(rendering.Block(0), 0), 823);
    EXPECT_EQ(FirstSounding(rendering.Block(0), 1), -1);
    EXPECT_EQ(FirstSounding(rendering.Block(1), 1), 761);
}

// The first frame of the song at which the left side sounds, rendering up to `blocks` blocks;
// -1 when it stays silent.
int FirstSoundingFrame(const XmSong& song, int blocks) {
    RenderingPlayer rendering(song);
    for (int block = 0; block < blocks; ++block) {
        RenderBlock(*rendering.player);
        const int frame = FirstSounding(rendering.Block(block), 0);
        if (frame >= 0) return block * BlockFrames + frame;
    }
    return -1;
}

struct TickPlace {
    int row;
    uint8_t tick;  // within the row
};

// A tick's length is read once its row or effects have run, so an Fxx of 32 or more sets the
// length of its own tick. Each tick start is found by a note that sounds from that tick on (a
// note delay for the ticks after the row's first): it starts from weight 0, so the frame
// after the tick's first sounds.
TEST(RenderBlock, ATempoChangeTakesEffectOnTheTickThatSetsIt) {
    struct Case {
        std::string name;
        uint16_t speed;
        uint16_t bpm;
        std::vector<XmPlacedCell> effects;  // in channels 1 and 2
        std::vector<TickPlace> ticks;
        std::vector<int> startFrames;
    };
    const Case cases[] = {
        {"speed 6, F20 on row 0",
         6,
         125,
         {{0, 1, {0, 0, 0, EffectSetTempo, 0x20}}},
         {{0, 0}, {0, 1}, {0, 2}},
         {0, 3445, 6890}},
        {"speed 2, F20 on row 1",
         2,
         125,
         {{1, 1, {0, 0, 0, EffectSetTempo, 0x20}}},
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}},
         {0, 882, 1764, 5209, 8654}},
        {"speed 2, FFF on row 1, F86 on row 2",
         2,
         134,
         {{1, 1, {0, 0, 0, EffectSetTempo, 0xFF}}, {2, 1, {0, 0, 0, EffectSetTempo, 0x86}}},
         {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}},
         {0, 822, 1644, 2076, 2508, 3330}},
        {"F03 and F20 in one row",
         6,
         125,
         {{0, 1, {0, 0, 0, EffectSetTempo, 0x03}}, {0, 2, {0, 0, 0, EffectSetTempo, 0x20}}},
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}},
         {0, 3445, 6890, 10335}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << "row " << c.ticks[i].row << " tick " << int{c.ticks[i].tick});
            XmSong song = TickSong();
            song.tempo = c.speed;
            song.bpm = c.bpm;
            song.patterns[0].cells = c.effects;
            const uint8_t delay = c.ticks[i].tick;
            song.patterns[0].Put(c.ticks[i].row, 0,
                                 {NoteC4, 1, 0, static_cast<uint8_t>(delay != 0 ? 14 : 0),
                                  static_cast<uint8_t>(delay != 0 ? 0xD0 | delay : 0)});
            EXPECT_EQ(FirstSoundingFrame(song, 14) - 1, c.startFrames[i]);
        }
    }
}

TEST(RenderBlock, WritesOnlyRingBlockWriteBlockAndWrapsAfterBlock99) {
    XmSong song = TickSong();
    song.patterns[0].Put(0, 0, {NoteC4, 1, 0, 0, 0});
    RenderingPlayer rendering(song);
    Player& player = *rendering.player;
    std::fill(player.ring, player.ring + RingFrames * 2, int16_t{0x5A5A});
    player.writeBlock = 99;
    RenderBlock(player);
    EXPECT_EQ(player.writeBlock, 0);
    for (int block = 0; block < RingBlocks; ++block) {
        const int16_t* samples = rendering.Block(block);
        const bool untouched =
            std::all_of(samples, samples + BlockFloats, [](int16_t s) { return s == 0x5A5A; });
        EXPECT_EQ(untouched, block != 99) << block;
    }
    // The ring block holds the block's floats converted one by one.
    const float* floats = player.mixArea + 99 * BlockFloats;
    for (int i = 0; i < BlockFloats; ++i)
        ASSERT_EQ(rendering.Block(99)[i], ConvertSample(floats[i])) << i;
    EXPECT_NE(rendering.Block(99)[2 * 500], 0);
}

struct ConversionCase {
    float value;
    int16_t expected;
};

class ConvertSampleTable : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertSampleTable, RoundsHalfToEvenAndSaturates) {
    EXPECT_EQ(ConvertSample(GetParam().value), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ConvertSampleTable,
    testing::Values(ConversionCase{0.5f, 0}, ConversionCase{1.5f, 2}, ConversionCase{2.5f, 2},
                    ConversionCase{-0.5f, 0}, ConversionCase{-1.5f, -2},
                    ConversionCase{40000.0f, 32767}, ConversionCase{-40000.0f, -32768},
                    ConversionCase{32766.5f, 32766}, ConversionCase{32767.5f, 32767},
                    ConversionCase{-32768.5f, -32768}, ConversionCase{-32767.5f, -32768},
                    ConversionCase{0.49999997f, 0}, ConversionCase{-7.0f, -7},
                    ConversionCase{3e9f, 32767}, ConversionCase{-3e9f, -32768}));

TEST(ConvertBlock, ConvertsEveryFloatOfABlockAsConvertSampleDoes) {
    const float table[] = {0.5f,      1.5f,     2.5f,     -0.5f,       -1.5f,        40000.0f,
                           -40000.0f, 32766.5f, 32767.5f, -32768.5f,   -32767.5f,    0.49999997f,
                           -7.0f,     3e9f,     -3e9f,    32767.49f,   -32768.49f,   1e-30f,
                           -1e-30f,   2.5e5f,   -0.0f,    16777216.0f, -16777217.0f, 123.5f};
    std::vector<float> floats(BlockFloats);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> wide(-70000.0f, 70000.0f);
    for (int i = 0; i < BlockFloats; ++i)
        floats[i] = i < 3 * 24 ? table[i % 24] : std::round(wide(random) * 2) / 2 + (i % 3) * 0.25f;
    std::vector<int16_t> samples(BlockFloats);
    ConvertBlock(floats.data(), samples.data());
    for (int i = 0; i < BlockFloats; ++i)
        ASSERT_EQ(samples[i], ConvertSample(floats[i])) << i << ": " << floats[i];
}

// Every conversion form, over counts that end anywhere in a vector (the last ones masked)
// and on the edge values, leaves the samples past the count as they were.
TEST(ConvertSamples, EveryFormConvertsEachCountAsConvertSampleDoes) {
    using Conversion = void (*)(const float*, int16_t*, size_t);
    std::vector<Conversion> forms{ConvertSamples};
#if defined(__x86_64__)
    if (std::string(SupportedKernelsNamed("avx512").name) == "avx512")
        forms.push_back(ConvertSamplesAvx512);
#endif
    const float edges[] = {0.5f,
                           -0.5f,
                           2.5f,
                           -1.5f,
                           32767.5f,
                           -32768.5f,
                           3e9f,
                           -3e9f,
                           -0.0f,
                           1e-30f,
                           32766.5f,
                           std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           123.5f,
                           -40000.0f,
                           7.25f};
    std::vector<float> floats(200);
    for (size_t i = 0; i < floats.size(); ++i)
        floats[i] = i < 3 * std::size(edges) ? edges[i % std::size(edges)]
                                             : static_cast<float>(i) * 517.25f - 40000.0f;
    for (const Conversion convert : forms) {
        for (size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{15}, size_t{16},
                             size_t{17}, size_t{31}, size_t{33}, size_t{199}}) {
            std::vector<int16_t> samples(floats.size() + 1, 12345);
            convert(floats.data(), samples.data(), count);
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(samples[i], ConvertSample(floats[i])) << count << " " << floats[i];
            ASSERT_EQ(samples[count], 12345) << count;
        }
    }
}

TEST(ConvertBlock, ANotANumberGivesTheLowestSampleInBothConversions) {
    std::vector<float> floats(BlockFloats, std::numeric_limits<float>::quiet_NaN());
    std::vector<int16_t> samples(BlockFloats);
    ConvertBlock(floats.data(), samples.data());
    EXPECT_EQ(samples[0], -32768);
    EXPECT_EQ(samples[BlockFloats - 1], -32768);
    EXPECT_EQ(ConvertSample(std::numeric_limits<float>::quiet_NaN()), -32768);
}

}  // namespace
}  // namespace qor
