/*
 * Builds a short song in memory and renders any song through the player's block path, to give the
 * handle tests a reference. The song returned is a plain value, so a test can change its copy
 * before writing it out as a file.
 */
#include "tests/qorxm/handle_fixture.h"

#include "tests/output/rendering_player.h"
#include "tests/support/saw_instrument.h"

namespace qor {

std::vector<int16_t> RingRender(const XmSong& song, int blocks) {
    RenderingPlayer rendering(song);
    return rendering.Blocks(blocks);
}

XmSong TwoToneSong() {
    XmSong song;
    song.name = "two tones";
    song.trackerName = "handle fixture";
    song.channelCount = 3;
    song.tempo = 3;
    song.bpm = 140;
    song.orders = {0, 1, 0, 2};
    XmSample drum;
    // Multiplying by 37 scatters the values between -100 and 99, and the run repeats after 200
    // frames: it starts -100, -63, -26.
    for (int i = 0; i < 3000; ++i)
        drum.frames.push_back(static_cast<int16_t>((i * 37 % 200) - 100));
    drum.name = "noise";
    XmInstrument drums = OneSampleInstrument(drum);
    drums.name = "drum";
    XmInstrument saw = LoopedSawInstrument();
    saw.name = "saw";
    saw.samples[0].name = "saw wave";
    song.instruments = {saw, drums};
    XmPattern first;
    first.rowCount = 8;
    first.Put(0, 0, {49, 1, 0, 0, 0}).Put(4, 0, {53, 1, 0x30, 0, 0});
    first.Put(0, 1, {37, 1, 0, 0, 0}).Put(2, 1, {0, 0, 0, 4, 0x46});
    first.Put(0, 2, {49, 2, 0, 0, 0}).Put(6, 2, {49, 2, 0, 0, 0});
    XmPattern second = first;
    second.Put(0, 0, {56, 1, 0, 0, 0}).Put(3, 1, {44, 1, 0, 3, 0x10});
    XmPattern third;
    third.rowCount = 8;
    third.Put(0, 1, {25, 1, 0, 0, 0}).Put(5, 0, {61, 1, 0, 0, 0});
    song.patterns = {first, second, third};
    return song;
}

}  // namespace qor
