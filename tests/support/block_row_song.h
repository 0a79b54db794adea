// A song whose rows last exactly one ring block of 884 frames (BPM 249: 442 frames per tick,
// 2 ticks per row), so that every block starts with a row. Order 0 plays pattern 0 (rows
// 0..3), order 1 pattern 1 (rows 0..3), whose row 1 breaks to row 2 of the next order, which
// wraps to order 0.
#pragma once

#include "tests/support/saw_instrument.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {

inline XmSong BlockRowSong() {
    XmSong song;
    song.bpm = 249;
    song.tempo = 2;
    song.instruments.push_back(LoopedSawInstrument());
    XmPattern first;
    first.rowCount = 4;
    first.Put(0, 0, XmCell{49, 1, 0, 0, 0});
    XmPattern second;
    second.rowCount = 4;
    second.Put(1, 0, XmCell{0, 0, 0, 13, 0x02});
    song.patterns = {first, second};
    song.orders = {0, 1};
    return song;
}

}  // namespace qor
