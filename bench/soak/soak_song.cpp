/*
 * Builds the same four-pattern song on each call, with no random input. SoakSong makes four looped
 * instruments, then asks ChannelCell for the content of each cell, which depends on pattern, row
 * and channel alone. Notes start at staggered rows and effects change between them, so the load is
 * spread over the song. The instrument numbers in the cells rely on there being four instruments,
 * and a jump placed last closes the loop.
 */
#include "bench/soak/soak_song.h"

#include <cmath>
#include <cstdint>

namespace qor::soak {

namespace {

constexpr int Channels = 32;
constexpr int Rows = 64;
constexpr int Patterns = 4;

constexpr uint8_t EffectPortaUp = 1;
constexpr uint8_t EffectPortaDown = 2;
constexpr uint8_t EffectVibrato = 4;
constexpr uint8_t EffectTremolo = 7;
constexpr uint8_t EffectVolumeSlide = 10;
constexpr uint8_t EffectOrderJump = 11;
constexpr uint8_t EffectPanningSlide = 25;
constexpr uint8_t NoteOff = 97;

std::vector<int16_t> Wave(size_t frames, double period, double amplitude) {
    std::vector<int16_t> wave(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double phase = 6.283185307179586 * static_cast<double>(i) / period;
        wave[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(phase)));
    }
    return wave;
}

XmInstrument LoopedInstrument(bool sixteenBit, XmLoop loop, size_t frames, double period) {
    XmSample sample;
    sample.sixteenBit = sixteenBit;
    // Both amplitudes are about an eighth of their sample width's full range, so 8-bit and 16-bit
    // voices sound about equally loud.
    sample.frames = Wave(frames, period, sixteenBit ? 4000.0 : 16.0);
    sample.loop = loop;
    sample.loopStart = static_cast<uint32_t>(frames / 4);
    // The loop runs from the first quarter to the very end: 777 frames give a start of 194 and a
    // length of 583.
    sample.loopLength = static_cast<uint32_t>(frames - frames / 4);
    XmInstrument instrument;
    instrument.samples.push_back(sample);
    instrument.sampleMap = UniformSampleMap(0);
    // Attack, decay to a sustained level, then after the key-off a fade-out to silence.
    instrument.volumeEnvelope.points = {{0, 0}, {4, 64}, {16, 40}, {40, 32}};
    // Bit 0 switches the envelope on, bit 1 enables the sustain point and bit 2, used for the
    // panning below, the loop.
    instrument.volumeEnvelope.type = 1 | 2;
    // Points count from 0, so this is the last one, and the volume is held at 32 of 64.
    instrument.volumeEnvelope.sustain = 3;
    instrument.panningEnvelope.points = {{0, 16}, {20, 48}, {40, 16}};
    instrument.panningEnvelope.type = 1 | 4;
    instrument.panningEnvelope.loopStart = 0;
    // The loop's first and last points both have the value 16, so panning does not jump when it
    // wraps.
    instrument.panningEnvelope.loopEnd = 2;
    // The volume envelope ends at 32, not 0, so it is this fade-out that brings a released note to
    // silence.
    instrument.fadeout = 300;
    instrument.vibratoType = 0;
    instrument.vibratoSweep = 20;
    instrument.vibratoDepth = 4;
    instrument.vibratoRate = 12;
    return instrument;
}

// A new note every 8 rows on every channel (the old one fades out on the partner voice),
// key-offs half-way, and an effect that keeps the channel's state moving in between.
XmCell ChannelCell(int pattern, int row, int channel) {
    // Adding the channel staggers the notes: channel 3 starts them at rows 5, 13, 21 and so on,
    // and in any row 4 of the 32 channels start one.
    const int phase = (row + channel) % 8;
    const uint8_t instrument = static_cast<uint8_t>(1 + (channel + pattern) % 4);
    if (phase == 0) {
        // Notes stay within 25 to 72. Pattern 1, row 5, channel 3 gives 25 + (15 + 7 + 5) % 48 =
        // 52.
        const uint8_t note = static_cast<uint8_t>(25 + (channel * 5 + pattern * 7 + row) % 48);
        return {note, instrument, 0, EffectVibrato, 0x46};
    }
    // Odd channels fall through to an effect here and hold their note until the next one replaces
    // it.
    if (phase == 4 && channel % 2 == 0) return {NoteOff, 0, 0, 0, 0};
    // The choice moves on by one every 8 rows, so channel 0 slides down in rows 0 to 7 and back up
    // in rows 8 to 15.
    switch ((channel + row / 8) % 6) {
        case 0:
            return {0, 0, 0, EffectVolumeSlide, 0x0F};  // down to 0
        case 1:
            return {0, 0, 0, EffectVolumeSlide, 0xF0};  // and back up
        case 2:
            return {0, 0, 0, EffectPortaUp, 0x04};
        case 3:
            return {0, 0, 0, EffectPortaDown, 0x04};
        case 4:
            return {0, 0, 0, EffectTremolo, 0x8F};
        default:
            return {0, 0, 0, EffectPanningSlide, static_cast<uint8_t>(row % 2 ? 0x40 : 0x04)};
    }
}

}  // namespace

XmSong SoakSong() {
    XmSong song;
    song.channelCount = Channels;
    song.tempo = 4;
    song.bpm = 150;
    song.instruments = {
        LoopedInstrument(false, XmLoop::Forward, 2000, 37.0),
        LoopedInstrument(true, XmLoop::PingPong, 3000, 51.0),
        LoopedInstrument(true, XmLoop::Forward, 1024, 16.0),
        LoopedInstrument(false, XmLoop::PingPong, 777, 23.0),
    };
    for (int p = 0; p < Patterns; ++p) {
        XmPattern pattern;
        pattern.rowCount = Rows;
        for (int row = 0; row < Rows; ++row)
            for (int channel = 0; channel < Channels; ++channel)
                pattern.Put(row, channel, ChannelCell(p, row, channel));
        song.patterns.push_back(pattern);
        song.orders.push_back(static_cast<uint8_t>(p));
    }
    // The last pattern jumps back to the second order entry; the song never ends.
    song.patterns.back().Put(Rows - 1, 0, {0, 0, 0, EffectOrderJump, 1});
    return song;
}

}  // namespace qor::soak
