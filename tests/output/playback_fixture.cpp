/*
 * Builds the songs the playback tests stream and the reference samples they compare the device's
 * ring with. A test gives the same module bytes to the streaming player and to RenderOffline, then
 * cuts both results into blocks with BlockOf. Both sides start from the same bytes, so the tests
 * can demand equality sample for sample.
 */
#include "tests/output/playback_fixture.h"

#include <cstring>

#include "tests/output/rendering_player.h"
#include "tests/support/saw_instrument.h"

namespace qor {
namespace {

XmCell Note(uint8_t note, uint8_t volume = 0, uint8_t effect = 0, uint8_t parameter = 0) {
    return XmCell{note, 1, volume, effect, parameter};
}

}  // namespace

XmSong ToneSong(uint16_t bpm, uint16_t tempo) {
    XmSong song;
    song.bpm = bpm;
    song.tempo = tempo;
    song.instruments.push_back(LoopedSawInstrument());
    XmPattern first;
    first.rowCount = 16;
    for (int row = 0; row < 16; ++row) {
        // The volume column climbs from 0x10 in row 0 to 0x3D in row 15 (0x10 + 15 * 3), so rows
        // sharing a note still differ in loudness.
        first.Put(row, 0, Note(static_cast<uint8_t>(49 + row % 7), 0x10 + row * 3));
        if (row % 3 == 0) first.Put(row, 1, Note(static_cast<uint8_t>(37 + row)));
    }
    XmPattern second;
    second.rowCount = 16;
    for (int row = 0; row < 16; row += 2) {
        second.Put(row, 2, Note(static_cast<uint8_t>(61 - row), 0, 4, 0x46));
        second.Put(row, 3, Note(static_cast<uint8_t>(25 + row), 0x30));
    }
    song.patterns = {first, second};
    song.orders = {0, 1};
    return song;
}

XmSong FullSong(uint16_t channelCount) {
    XmSong song;
    song.channelCount = channelCount;
    song.instruments.push_back(LoopedSawInstrument());
    XmPattern pattern;
    for (int channel = 0; channel < channelCount; ++channel) {
        // Channel 35 gets note 95; channel 36 would get 97, which is a key-off and no note.
        pattern.Put(0, channel, Note(static_cast<uint8_t>(25 + channel * 2), 0x20));
    }
    song.patterns = {pattern};
    song.orders = {0};
    return song;
}

OfflineRender RenderOffline(const std::vector<uint8_t>& bytes, int blockCount) {
    OfflineRender render;
    RenderingPlayer rendering(bytes);
    if (rendering.module == nullptr) return render;
    for (int i = 0; i < blockCount; ++i) {
        // Noted before the block is rendered; afterwards it would be the start of the next one.
        render.blockStarts.push_back(NextFramePosition(*rendering.module));
        const std::vector<int16_t> block = rendering.Blocks(1);
        render.samples.insert(render.samples.end(), block.begin(), block.end());
    }
    return render;
}

std::vector<int16_t> AsSamples(const std::vector<uint8_t>& bytes) {
    // An odd last byte is dropped by the division.
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

std::vector<int16_t> BlockOf(const int16_t* samples, int block) {
    const int16_t* start = samples + static_cast<ptrdiff_t>(block) * BlockFloats;
    return std::vector<int16_t>(start, start + BlockFloats);
}

}  // namespace qor
