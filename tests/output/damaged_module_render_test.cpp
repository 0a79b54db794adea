// Damaged modules that still load must play safely: every prefix of a module that uses
// envelopes, loops of both kinds, 8- and 16-bit samples and most effects, and every
// variant with one byte inverted, is rendered block by block; the mixed values stay finite
// and every sounding voice plays a sample of the module from a position inside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "player/ring_render/render_block.h"
#include "player/ring_render/ring_renderer.h"
#include "tests/output/rendering_player.h"
#include "tests/support/module_fixture.h"
#include "tests/support/one_sample_instrument.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {
namespace {

constexpr int RenderedBlocks = 12;

XmSample WaveSample(bool sixteenBit, XmLoop loop, int frames) {
    XmSample sample;
    sample.sixteenBit = sixteenBit;
    for (int i = 0; i < frames; ++i)
        sample.frames.push_back(static_cast<int16_t>((i % 8 - 4) * (sixteenBit ? 4000 : 30)));
    sample.loop = loop;
    sample.loopStart = static_cast<uint32_t>(frames / 4);
    sample.loopLength = static_cast<uint32_t>(frames / 2);
    return sample;
}

XmInstrument EnvelopedInstrument(XmSample sample) {
    XmInstrument instrument = OneSampleInstrument(sample);
    instrument.volumeEnvelope.points = {{0, 64}, {4, 20}, {8, 48}, {16, 0}};
    instrument.volumeEnvelope.type = 1 | 2 | 4;
    instrument.volumeEnvelope.sustain = 2;
    instrument.volumeEnvelope.loopStart = 1;
    instrument.volumeEnvelope.loopEnd = 2;
    instrument.panningEnvelope.points = {{0, 0}, {6, 64}};
    instrument.panningEnvelope.type = 1;
    instrument.fadeout = 2000;
    instrument.vibratoDepth = 8;
    instrument.vibratoRate = 20;
    return instrument;
}

// A short song that keeps several voices busy with slides, vibrato, retriggers, sample
// offsets, key-offs, a pattern loop and an order jump, at a fast tempo so that a few
// blocks reach many rows.
XmSong LivelySong() {
    XmSong song;
    song.channelCount = 4;
    song.tempo = 2;
    song.bpm = 255;
    song.instruments = {EnvelopedInstrument(WaveSample(false, XmLoop::Forward, 48)),
                        EnvelopedInstrument(WaveSample(true, XmLoop::PingPong, 40)),
                        EnvelopedInstrument(WaveSample(false, XmLoop::None, 32))};
    XmPattern first;
    first.rowCount = 8;
    first.Put(0, 0, {37, 1, 0x40, 4, 0x48})
        .Put(0, 1, {49, 2, 0, 0, 0})
        .Put(0, 2, {25, 3, 0xC8, 0, 0x37})
        .Put(1, 3, {61, 2, 0x65, 27, 0x12})
        .Put(2, 0, {0, 0, 0, 14, 0x60})
        .Put(3, 1, {97, 0, 0, 1, 0x20})
        .Put(4, 1, {49, 2, 0, 9, 0x01})
        .Put(4, 2, {40, 1, 0xF4, 3, 0x10})
        .Put(5, 0, {0, 0, 0, 14, 0x62})
        .Put(6, 3, {0, 0, 0, 20, 0x01});
    XmPattern second;
    second.rowCount = 4;
    second.Put(0, 0, {50, 2, 0, 7, 0x8F})
        .Put(1, 1, {0, 0, 0, 10, 0x0F})
        .Put(2, 2, {52, 1, 0, 21, 0x04})
        .Put(3, 3, {0, 0, 0, 11, 0x00});
    song.patterns = {first, second};
    song.orders = {0, 1};
    return song;
}

std::string VoiceFault(const Voice& voice, const std::vector<const Sample*>& samples) {
    if (voice.sample == nullptr) return {};
    if (!std::binary_search(samples.begin(), samples.end(), voice.sample))
        return "voice " + std::to_string(voice.slot) + " plays a sample of no instrument";
    // The mirror at a loop start of 0 leaves -1 plus a fraction, which reads frame 0.
    const int64_t frame = static_cast<int32_t>(voice.position);
    if (frame < -1 || frame > int64_t{voice.sample->length})
        return "voice " + std::to_string(voice.slot) + " at frame " + std::to_string(frame);
    return {};
}

class DamagedModuleRenderer {
public:
    DamagedModuleRenderer() { EXPECT_TRUE(renderer_.Ready()); }

    // Empty when the bytes are refused or play safely, else the first fault seen.
    std::string Play(const std::vector<uint8_t>& bytes) {
        ModulePtr module = LoadFixture(bytes);
        if (module == nullptr) return {};
        std::vector<const Sample*> samples = {&dummySample};
        for (int i = 0; i < module->instrumentCount; ++i)
            for (const Sample* sample : module->instruments[i].samples) samples.push_back(sample);
        std::sort(samples.begin(), samples.end());
        renderer_.Start(*module);
        for (int b = 0; b < RenderedBlocks; ++b) {
            const float* floats = renderer_.Floats(renderer_.RenderNext());
            for (int i = 0; i < BlockFloats; ++i)
                if (!std::isfinite(floats[i])) return "block " + std::to_string(b) + " not finite";
            for (const Voice& voice : renderer_.State().sequencer.voices) {
                std::string fault = VoiceFault(voice, samples);
                if (!fault.empty()) return "block " + std::to_string(b) + ": " + fault;
            }
        }
        return {};
    }

private:
    RingRenderer renderer_;
};

TEST(DamagedModuleRender, TheUndamagedSongSoundsOnSeveralVoices) {
    RenderingPlayer rendering(LivelySong());
    ASSERT_NE(rendering.module, nullptr);
    RenderBlock(*rendering.player);
    int sounding = 0;
    for (const Voice& voice : rendering.player->sequencer.voices)
        sounding += voice.sample != nullptr;
    EXPECT_GE(sounding, 3) << "the damaged variants must start from a song that plays";
}

TEST(DamagedModuleRender, EveryPrefixPlaysSafely) {
    const std::vector<uint8_t> whole = WriteXm(LivelySong());
    DamagedModuleRenderer renderer;
    for (size_t length = 0; length <= whole.size(); ++length) {
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + length);
        EXPECT_EQ(renderer.Play(bytes), "") << "first " << length << " bytes";
    }
}

TEST(DamagedModuleRender, EveryInvertedBytePlaysSafely) {
    const std::vector<uint8_t> whole = WriteXm(LivelySong());
    DamagedModuleRenderer renderer;
    for (size_t offset = 0; offset < whole.size(); ++offset) {
        std::vector<uint8_t> bytes = whole;
        bytes[offset] ^= 0xFF;
        EXPECT_EQ(renderer.Play(bytes), "") << "byte " << offset << " inverted";
    }
}

}  // namespace
}  // namespace qor
