// The song of the golden render test: four channels, a few seconds long, built with the XM
// writer: a forward-looped 16-bit saw melody with vibrato and a volume slide, a ping-pong
// 8-bit bass with tone portamento, a one-shot drum, and a channel that pans and slides its
// pitch, in linear frequency mode.
#pragma once

#include <cmath>
#include <cstdint>

#include "tests/support/one_sample_instrument.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor::golden {

inline XmSample Saw() {
    XmSample sample;
    sample.sixteenBit = true;
    for (int i = 0; i < 64; ++i) sample.frames.push_back(static_cast<int16_t>(i * 1000 - 32000));
    sample.loop = XmLoop::Forward;
    sample.loopLength = 64;
    sample.volume = 48;
    sample.panning = 96;
    return sample;
}

inline XmSample Triangle() {
    XmSample sample;
    for (int i = 0; i < 50; ++i) sample.frames.push_back(static_cast<int16_t>(i * 5 - 125));
    sample.loop = XmLoop::PingPong;
    sample.loopStart = 0;
    sample.loopLength = 50;
    sample.panning = 160;
    return sample;
}

inline XmSample Drum() {
    XmSample sample;
    uint32_t noise = 1;
    for (int i = 0; i < 6000; ++i) {
        noise = noise * 1664525 + 1013904223;
        const double decay = std::exp(-i / 1200.0);
        sample.frames.push_back(
            static_cast<int16_t>((static_cast<int>(noise >> 24) - 128) * decay));
    }
    sample.relativeNote = 12;
    return sample;
}

inline XmSong Song() {
    XmSong song;
    song.channelCount = 4;
    song.tempo = 6;
    song.bpm = 125;
    song.orders = {0, 1};
    song.instruments = {OneSampleInstrument(Saw()), OneSampleInstrument(Triangle()),
                        OneSampleInstrument(Drum())};
    const uint8_t melody[] = {49, 53, 56, 61, 60, 56, 53, 51};
    XmPattern first;
    first.rowCount = 16;
    for (int i = 0; i < 8; ++i) first.Put(2 * i, 0, {melody[i], 1, 0, 0, 0});
    first.Put(1, 0, {0, 0, 0, 4, 0x48});   // vibrato
    first.Put(9, 0, {0, 0, 0, 10, 0x02});  // volume slide down
    first.Put(0, 1, {25, 2, 0, 0, 0});
    first.Put(8, 1, {32, 2, 0, 3, 0x08});  // tone portamento to G-2
    for (int row = 0; row < 16; row += 4) first.Put(row, 2, {49, 3, 0x30, 0, 0});
    first.Put(4, 3, {61, 1, 0x20, 8, 0x00});  // hard pan, quiet
    first.Put(6, 3, {0, 0, 0, 1, 0x10});      // slide up
    first.Put(12, 3, {0, 0, 0, 8, 0xFF});
    XmPattern second = first;
    second.Put(15, 0, {97, 0, 0, 0, 0});    // key-off
    second.Put(14, 2, {0, 0, 0, 15, 140});  // BPM 140
    song.patterns = {first, second};
    return song;
}

}  // namespace qor::golden
