// RenderBlock against the reference: the conversion of floats to 16 bits on its own, and
// whole blocks of a song rendered by RenderBlock and by the reference's tick chunking,
// mixer and conversion, compared bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "player/output/sample_conversion.h"
#include "player/ring_render/ring_renderer.h"
#include "player/sequencer/tick_driver.h"
#include "tests/mixer/reference_mixer.h"
#include "tests/support/module_fixture.h"
#include "tests/support/one_sample_instrument.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

// The reference conversion itself, on the worked numbers of the conversion.
TEST(ReferenceConversion, RoundsHalfToEvenAndSaturates) {
    const struct {
        float value;
        int16_t expected;
    } table[] = {{0.5f, 0},         {1.5f, 2},           {2.5f, 2},           {-0.5f, 0},
                 {-1.5f, -2},       {40000.0f, 32767},   {-40000.0f, -32768}, {32766.5f, 32766},
                 {32767.5f, 32767}, {-32767.5f, -32768}, {-32768.5f, -32768}, {0.49999997f, 0},
                 {-2.5f, -2},       {3.5f, 4},           {-0.0f, 0},          {1e-40f, 0}};
    for (const auto& row : table)
        EXPECT_EQ(reference::ConvertSample(row.value), row.expected) << row.value;
}

// Floats of every kind a block could hold and some it cannot: multiples of 0.5, the
// neighbours of the limits, huge values, infinities, tiny and negative zero values.
std::vector<float> ConversionInputs() {
    std::vector<float> values = {0.0f,        -0.0f,         FLT_MIN,        -FLT_MIN,
                                 1e-45f,      -1e-45f,       FLT_MAX,        -FLT_MAX,
                                 INFINITY,    -INFINITY,     8388607.5f,     -8388607.5f,
                                 16777217.0f, 2147483648.0f, -2147483904.0f, 4294967296.0f};
    for (const float limit : {32767.0f, 32767.5f, 32768.0f, -32768.0f, -32768.5f, -32769.0f}) {
        float below = limit, above = limit;
        for (int i = 0; i < 4; ++i) {
            below = std::nextafter(below, -INFINITY);
            above = std::nextafter(above, INFINITY);
            values.insert(values.end(), {below, limit, above});
        }
    }
    std::mt19937 random(2024);
    std::uniform_int_distribution<int32_t> halves(-140000, 140000);
    std::uniform_real_distribution<float> wide(-70000.0f, 70000.0f);
    std::uniform_real_distribution<float> exponent(-30.0f, 38.0f);
    while (values.size() % BlockFloats != 0 || values.size() < 40 * BlockFloats) {
        switch (random() % 4) {
            case 0:
                values.push_back(static_cast<float>(halves(random)) * 0.5f);
                break;
            case 1:
                values.push_back(wide(random));
                break;
            case 2: {
                const float magnitude = std::pow(10.0f, exponent(random));
                values.push_back(random() % 2 ? magnitude : -magnitude);
                break;
            }
            default: {
                const float half = static_cast<float>(halves(random)) * 0.5f;
                values.push_back(std::nextafter(half, random() % 2 ? INFINITY : -INFINITY));
            }
        }
    }
    return values;
}

TEST(RenderBlockConversion, ConvertBlockAndConvertSampleConvertAsTheReference) {
    const std::vector<float> values = ConversionInputs();
    std::vector<int16_t> samples(BlockFloats);
    for (size_t block = 0; block < values.size() / BlockFloats; ++block) {
        const float* floats = values.data() + block * BlockFloats;
        ConvertBlock(floats, samples.data());
        for (int i = 0; i < BlockFloats; ++i) {
            const int16_t expected = reference::ConvertSample(floats[i]);
            ASSERT_EQ(samples[i], expected) << std::hexfloat << floats[i];
            ASSERT_EQ(ConvertSample(floats[i]), expected) << std::hexfloat << floats[i];
        }
    }
}

// ---------------------------------------------------------------------------------------
// Whole blocks of a song.

XmSample Noise(uint32_t frames, uint32_t seed, bool sixteenBit) {
    XmSample sample;
    sample.sixteenBit = sixteenBit;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> value(sixteenBit ? -32768 : -128, sixteenBit ? 32767 : 127);
    for (uint32_t i = 0; i < frames; ++i)
        sample.frames.push_back(static_cast<int16_t>(value(random)));
    return sample;
}

// Samples with each kind of loop, among them a ping-pong loop from 0 that ends before the
// sample does, a loop of one frame, and samples pitched far up and far down.
std::vector<XmInstrument> SongInstruments() {
    XmSample forward = Noise(300, 1, true);
    forward.loop = XmLoop::Forward;
    forward.loopStart = 40;
    forward.loopLength = 200;
    XmSample pingPongAt0 = Noise(120, 2, true);
    pingPongAt0.loop = XmLoop::PingPong;
    pingPongAt0.loopLength = 37;
    pingPongAt0.panning = 255;
    XmSample oneShot = Noise(900, 3, false);
    oneShot.panning = 0;
    XmSample oneFrameLoop = Noise(9, 4, true);
    oneFrameLoop.loop = XmLoop::Forward;
    oneFrameLoop.loopStart = 8;
    oneFrameLoop.loopLength = 1;
    XmSample high = Noise(50, 5, true);
    high.loop = XmLoop::PingPong;
    high.loopStart = 10;
    high.loopLength = 3;
    high.relativeNote = 60;
    XmSample low = Noise(2000, 6, true);
    low.loop = XmLoop::Forward;
    low.loopLength = 2000;
    low.relativeNote = -60;
    return {OneSampleInstrument(forward), OneSampleInstrument(pingPongAt0),
            OneSampleInstrument(oneShot), OneSampleInstrument(oneFrameLoop),
            OneSampleInstrument(high),    OneSampleInstrument(low)};
}

// Six channels of quick notes (so that sounding voices move to their partner slots and
// fade out there), slides of pitch, volume and panning, offsets, key-offs and tempo
// changes, at tick lengths that do not divide a block.
XmSong Song() {
    XmSong song;
    song.channelCount = 6;
    song.tempo = 3;
    song.bpm = 134;
    song.orders = {0, 1, 0};
    song.instruments = SongInstruments();
    XmPattern first;
    first.rowCount = 32;
    std::mt19937 random(77);
    for (int row = 0; row < 32; ++row) {
        for (int channel = 0; channel < 6; ++channel) {
            if (random() % 3 != 0) continue;
            const uint8_t note = static_cast<uint8_t>(1 + random() % 96);
            const uint8_t instrument = static_cast<uint8_t>(1 + (channel + row) % 6);
            first.Put(row, channel,
                      {note, instrument, static_cast<uint8_t>(0x10 + random() % 0x41), 0, 0});
        }
    }
    first
        .Put(2, 0, {0, 0, 0, 1, 0x40})     // slide up
        .Put(3, 1, {0, 0, 0, 2, 0x30})     // slide down
        .Put(5, 2, {0, 0, 0, 10, 0x0F})    // volume slide down
        .Put(6, 3, {0, 0, 0, 8, 0x20})     // panning
        .Put(7, 4, {0, 0, 0, 9, 0x01})     // sample offset
        .Put(9, 5, {97, 0, 0, 0, 0})       // key-off
        .Put(11, 0, {0, 0, 0, 4, 0x8C})    // vibrato
        .Put(13, 1, {0, 0, 0, 15, 0x41})   // BPM 65
        .Put(17, 2, {0, 0, 0, 15, 0xFF})   // BPM 255
        .Put(21, 3, {0, 0, 0, 15, 0x02})   // speed 2
        .Put(24, 4, {0, 0, 0, 14, 0xC1})   // note cut after a tick
        .Put(27, 5, {0, 0, 0, 15, 0x7D});  // BPM 125
    XmPattern second = first;
    second.Put(0, 0, {96, 5, 0, 0, 0}).Put(0, 1, {1, 6, 0, 0, 0}).Put(16, 2, {0, 0, 0, 15, 0x99});
    song.patterns = {first, second};
    return song;
}

// RenderBlock as the reference does it: clear, chunk by tick (the tick's length read after
// AdvanceTick), mix, carry the rest of the tick over, convert.
struct ReferenceRenderer {
    ModulePtr module;
    SequencerState state{};
    reference::Notes notes;

    explicit ReferenceRenderer(const XmSong& song) : module(LoadSong(song)) {
        ResetPlaybackState(*module, state);
    }

    void Render(float* floats, int16_t* samples) {
        std::memset(floats, 0, BlockFloats * sizeof(float));
        uint32_t left = module->tickSamplesLeft;
        uint32_t done = 0;
        while (done < BlockFrames) {
            if (left == 0) {
                AdvanceTick(*module, state);
                left = module->samplesPerTick;
            }
            uint32_t chunk = left;
            if (done + left > BlockFrames) chunk = BlockFrames - done;
            reference::MixVoices(state.voices, floats + 2 * done, chunk, notes);
            done += chunk;
            left -= chunk;
        }
        module->tickSamplesLeft = left;
        for (int i = 0; i < BlockFloats; ++i) samples[i] = reference::ConvertSample(floats[i]);
    }
};

TEST(RenderBlockAgainstTheReference, EveryBlockOfASongIsTheSameBitForBit) {
    const XmSong song = Song();
    ModulePtr module = LoadSong(song);
    ASSERT_NE(module, nullptr);
    RingRenderer renderer;
    ASSERT_TRUE(renderer.Ready());
    renderer.Start(*module);
    auto reference = std::make_unique<ReferenceRenderer>(song);
    std::vector<float> floats(BlockFloats);
    std::vector<int16_t> samples(BlockFloats);
    int sounding = 0;
    for (int block = 0; block < 500; ++block) {
        const int ringBlock = renderer.RenderNext();
        reference->Render(floats.data(), samples.data());
        ASSERT_EQ(
            std::memcmp(renderer.Floats(ringBlock), floats.data(), BlockFloats * sizeof(float)), 0)
            << "floats of block " << block;
        ASSERT_EQ(
            std::memcmp(renderer.Samples(ringBlock), samples.data(), BlockFloats * sizeof(int16_t)),
            0)
            << "samples of block " << block;
        ASSERT_EQ(module->tickSamplesLeft, reference->module->tickSamplesLeft) << block;
        sounding += std::any_of(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
    }
    EXPECT_GT(sounding, 400);  // the song sounds through most blocks
    EXPECT_EQ(reference->notes.outsideReads, 0u);
}

}  // namespace
}  // namespace qor
