// Modules whose one pass takes a long time to measure or never ends in reasonable time,
// built with the XM writer: the regression inputs of the pass measurement.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/xmwriter/xm_writer.h"

namespace qor {

// 32 channels, one pattern of 64 empty rows, speed 32767 and BPM 32767 (ticks of 3 frames):
// 2 million ticks in one pass of 2:22.659 (6,291,264 frames).
inline XmSong SlowestSpeedSong() {
    XmSong song;
    song.channelCount = 32;
    song.tempo = 32767;
    song.bpm = 32767;
    song.orders = {0};
    song.patterns.resize(1);
    return song;
}

// SlowestSpeedSong with a pattern delay of 15 (EEF) on every row: 33.5 million ticks in one
// pass of 38:02.545 (100,660,224 frames).
inline XmSong DelayOnEveryRowSong() {
    XmSong song = SlowestSpeedSong();
    for (int row = 0; row < 64; ++row) song.patterns[0].Put(row, 0, {0, 0, 0, 14, 0xEF});
    return song;
}

// Its rows at speed 31 and BPM 32, each held 15 times more (EEF): 38.7 s a row, and nine
// order entries of 256 such rows, 24 h 45 min: longer than a pass may be measured.
inline XmSong PastTheMeasuredLimitSong() {
    XmSong song;
    song.tempo = 31;
    song.bpm = 32;
    song.orders = std::vector<uint8_t>(9, 0);
    song.patterns.resize(1);
    song.patterns[0].rowCount = 256;
    for (int row = 0; row < 256; ++row) song.patterns[0].Put(row, 0, {0, 0, 0, 14, 0xEF});
    return song;
}

// 32 channels, 256 order entries of one pattern of 256 one-tick rows (BPM 32767: 3 frames a
// tick), every channel a pattern loop of its own (E60 at row 0, E6F near the end): loops
// within loops that would repeat for ages, so the pass ends only at the bound of rows a pass
// may play (2,097,152 rows; 256 times the song's 65,536 rows would be 16.7 million).
inline XmSong NestedLoopsSong() {
    XmSong song;
    song.channelCount = 32;
    song.tempo = 1;
    song.bpm = 32767;
    song.orders = std::vector<uint8_t>(256, 0);
    song.patterns.resize(1);
    song.patterns[0].rowCount = 256;
    for (int channel = 0; channel < 32; ++channel) {
        song.patterns[0].Put(0, channel, {0, 0, 0, 14, 0x60});
        song.patterns[0].Put(255 - channel, channel, {0, 0, 0, 14, 0x6F});
    }
    return song;
}

// The first 85 bytes of a module of 256 order entries at speed 32767 and BPM 32767: the file
// ends in the header's order table, with no pattern and no instrument.
inline std::vector<uint8_t> CutHeaderModule() {
    XmSong song = SlowestSpeedSong();
    song.orders = std::vector<uint8_t>(256, 0);
    std::vector<uint8_t> bytes = WriteXm(song);
    bytes.resize(85);
    return bytes;
}

}  // namespace qor
