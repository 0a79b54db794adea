// viewer_song_file OUT.xm: writes a small module for the end-to-end test of the viewer, which
// drops it on the window and plays it with --music: a looped saw playing a rising figure on
// two channels, unlike the theme song from its first frame on.
#include <cstdio>
#include <fstream>

#include "tests/support/saw_instrument.h"
#include "tools/xmwriter/xm_writer.h"

namespace {

qor::XmSong FigureSong() {
    qor::XmSong song;
    song.bpm = 140;
    song.tempo = 4;
    song.instruments.push_back(qor::LoopedSawInstrument());
    qor::XmPattern pattern;
    pattern.rowCount = 32;
    for (int row = 0; row < 32; ++row) {
        pattern.Put(row, 0, qor::XmCell{static_cast<uint8_t>(40 + row % 12), 1, 0x30, 0, 0});
        if (row % 4 == 0) pattern.Put(row, 1, qor::XmCell{static_cast<uint8_t>(28 + row / 4), 1});
    }
    song.patterns = {pattern};
    song.orders = {0};
    return song;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: viewer_song_file OUT.xm\n");
        return 2;
    }
    const std::vector<uint8_t> bytes = qor::WriteXm(FigureSong());
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
