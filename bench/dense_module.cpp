// dense-module KIND OUT.xm: writes a dense benchmark module built with the XM writer.
//   notes:    32 channels, a new note on every channel every other row (voices swap slots
//             and ramp all the time), volume slides and vibrato, forward loops.
//   pingpong: 32 channels of long ping-pong and forward loops held for whole patterns,
//             mostly steady mixing at many different pitches.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/xmwriter/xm_writer.h"

namespace {

using qor::XmCell;
using qor::XmInstrument;
using qor::XmLoop;
using qor::XmPattern;
using qor::XmSample;
using qor::XmSong;

constexpr int Channels = 32;
constexpr uint8_t EffectVibrato = 4;
constexpr uint8_t VolumeSlideDown = 0x60;  // volume column 0x6y: slide down by y

// A harmonic-rich looped wave: a sum of a few partials, 16-bit or 8-bit.
XmSample Wave(int frames, int partials, bool sixteenBit, XmLoop loop) {
    XmSample sample;
    sample.sixteenBit = sixteenBit;
    sample.loop = loop;
    sample.loopStart = static_cast<uint32_t>(frames / 4);
    sample.loopLength = static_cast<uint32_t>(frames - frames / 4);
    const double limit = sixteenBit ? 32767.0 : 127.0;
    for (int i = 0; i < frames; ++i) {
        double value = 0;
        for (int k = 1; k <= partials; ++k) value += std::sin(2 * M_PI * k * i * 8.0 / frames) / k;
        sample.frames.push_back(static_cast<int16_t>(std::lround(value * limit * 0.5)));
    }
    return sample;
}

std::vector<XmInstrument> Instruments(XmLoop loop) {
    std::vector<XmInstrument> instruments;
    for (int i = 0; i < 8; ++i) {
        XmInstrument instrument;
        instrument.samples.push_back(
            Wave(1024 << (i % 4), 3 + i, i % 2 == 0, i % 3 == 2 ? XmLoop::Forward : loop));
        instrument.samples.back().panning = static_cast<uint8_t>(32 * i + 16);
        instrument.sampleMap = qor::UniformSampleMap(0);
        instruments.push_back(instrument);
    }
    return instruments;
}

XmSong NotesSong() {
    XmSong song;
    song.channelCount = Channels;
    song.tempo = 3;
    song.bpm = 150;
    song.instruments = Instruments(XmLoop::Forward);
    for (int p = 0; p < 4; ++p) {
        XmPattern pattern;
        for (int row = 0; row < 64; ++row)
            for (int channel = 0; channel < Channels; ++channel) {
                if ((row + channel) % 2 != 0) continue;
                const uint8_t note =
                    static_cast<uint8_t>(25 + (channel * 7 + row * 5 + p * 3) % 48);
                const uint8_t instrument = static_cast<uint8_t>(1 + (channel + row / 8) % 8);
                const bool vibrato = channel % 4 == 1;
                pattern.Put(
                    row, channel,
                    XmCell{note, instrument, static_cast<uint8_t>(VolumeSlideDown + channel % 3),
                           vibrato ? EffectVibrato : uint8_t{0},
                           vibrato ? uint8_t{0x46} : uint8_t{0}});
            }
        song.patterns.push_back(pattern);
        song.orders.push_back(static_cast<uint8_t>(p));
    }
    return song;
}

XmSong PingPongSong() {
    XmSong song;
    song.channelCount = Channels;
    song.tempo = 6;
    song.bpm = 125;
    song.instruments = Instruments(XmLoop::PingPong);
    for (int p = 0; p < 4; ++p) {
        XmPattern pattern;
        for (int channel = 0; channel < Channels; ++channel) {
            const uint8_t note = static_cast<uint8_t>(13 + (channel * 11 + p * 5) % 72);
            pattern.Put(0, channel, XmCell{note, static_cast<uint8_t>(1 + channel % 8), 0, 0, 0});
        }
        song.patterns.push_back(pattern);
        song.orders.push_back(static_cast<uint8_t>(p));
    }
    return song;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "notes" && kind != "pingpong") {
        std::fputs("usage: dense-module (notes | pingpong) OUT.xm\n", stderr);
        return 2;
    }
    const std::vector<uint8_t> bytes = qor::WriteXm(kind == "notes" ? NotesSong() : PingPongSong());
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "dense-module: %s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
