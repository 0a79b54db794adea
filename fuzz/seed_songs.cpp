/*
 * Builds a fixed set of small songs, each aimed at one area of the loader, sequencer or mixer,
 * such as effects, song flow, envelopes or sample loops. Shared helpers make sine-wave samples,
 * three basic instruments and varied cells, and each song function arranges them into patterns and
 * orders. No randomness is involved: variety comes from index arithmetic with different moduli, so
 * changing a constant shifts which combinations meet. SeedSongs gathers the results under the
 * names the corpus uses.
 */
#include "fuzz/seed_songs.h"

#include <cmath>
#include <cstdint>

#include "player/module/module.h"
#include "tests/support/one_sample_instrument.h"
#include "tests/support/xm_envelope.h"

namespace qor::fuzz {

namespace {

// One entry of a cell's effect column. For effect 14 the parameter's high nibble picks the
// sub-command and the low one is its value, so {14, 0x1F} and {14, 0x10} are sub-command 1 with F
// and 0.
struct EffectUse {
    uint8_t effect;
    uint8_t parameter;
};

// Every effect number with parameters at its edges: zero (memory), small, large, both
// nibbles set. Jumps, breaks, pattern loops and delays live in the flow song.
const EffectUse PlainEffects[] = {
    {0, 0x37},  {0, 0x00},  {0, 0xFF},  {1, 0x08},  {1, 0x00},  {1, 0xFF},    {2, 0x08},
    {2, 0x00},  {2, 0xFF},  {3, 0x10},  {3, 0x00},  {3, 0xFF},  {4, 0x48},    {4, 0x00},
    {4, 0xFF},  {5, 0x0A},  {5, 0x50},  {5, 0x00},  {6, 0x0A},  {6, 0x50},    {6, 0xFF},
    {7, 0x48},  {7, 0x00},  {7, 0xFF},  {8, 0x00},  {8, 0x80},  {8, 0xFF},    {9, 0x01},
    {9, 0xFF},  {9, 0x00},  {10, 0x0F}, {10, 0xF0}, {10, 0x11}, {10, 0x00},   {12, 0x00},
    {12, 0x40}, {12, 0xFF}, {14, 0x1F}, {14, 0x10}, {14, 0x2F}, {14, 0x20},   {14, 0x31},
    {14, 0x30}, {14, 0x41}, {14, 0x42}, {14, 0x47}, {14, 0x4F}, {14, 0x5F},   {14, 0x50},
    {14, 0x71}, {14, 0x77}, {14, 0x7C}, {14, 0x83}, {14, 0x90}, {14, 0x91},   {14, 0x9F},
    {14, 0xA3}, {14, 0xA0}, {14, 0xB3}, {14, 0xB0}, {14, 0xC0}, {14, 0xC2},   {14, 0xCF},
    {14, 0xD0}, {14, 0xD2}, {14, 0xDF}, {14, 0xF5}, {15, 0x03}, {15, 0x1F},   {15, 0x20},
    {15, 0xFF}, {15, 0x06}, {16, 0x00}, {16, 0x20}, {16, 0x40}, {16, 0xFF},   {17, 0x0F},
    {17, 0xF0}, {17, 0x00}, {17, 0x11}, {18, 0x12}, {19, 0x34}, {20, 0x00},   {20, 0x03},
    {20, 0xFF}, {21, 0x00}, {21, 0x10}, {21, 0xFF}, {22, 0x01}, {25, 0x0F},   {25, 0xF0},
    {25, 0x00}, {25, 0x11}, {27, 0x00}, {27, 0x13}, {27, 0xF1}, {27, 0x81},   {27, 0x5F},
    {29, 0x00}, {29, 0x11}, {29, 0x23}, {29, 0xF0}, {33, 0x1F}, {33, 0x10},   {33, 0x2F},
    {33, 0x20}, {33, 0x00}, {33, 0x31}, {35, 0xFF}, {36, 0x10}, {0xFF, 0xFF},
};

// Volume-column bytes: none, set volume (and past 64), and every command family with its
// nibble at 0, 1 and F.
std::vector<uint8_t> VolumeColumnBytes() {
    // 0x10 to 0x50 set volumes 0 to 64, so 0x51 and 0x5F are the ones past the range. With three
    // bytes for each of the ten families below, the list holds 36.
    std::vector<uint8_t> bytes = {0x00, 0x10, 0x30, 0x50, 0x51, 0x5F};
    // The counter is an int because a uint8_t would wrap from 0xF0 to 0 and the loop would never
    // end.
    for (int family = 0x60; family <= 0xF0; family += 0x10) {
        for (int nibble : {0x0, 0x1, 0xF}) bytes.push_back(static_cast<uint8_t>(family | nibble));
    }
    return bytes;
}

// A sine rounded to whole values, `period` frames per cycle. The amplitude must fit in 16 bits;
// with period 32 and amplitude 100, frame 8 holds the peak of 100.
std::vector<int16_t> Wave(size_t frames, double period, double amplitude) {
    std::vector<int16_t> wave(frames);
    for (size_t i = 0; i < frames; ++i) {
        double phase = 2.0 * 3.14159265358979 * static_cast<double>(i) / period;
        wave[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(phase)));
    }
    return wave;
}

XmSample MakeSample(bool sixteenBit, XmLoop loop, size_t frames, uint32_t loopStart,
                    uint32_t loopLength) {
    XmSample sample;
    sample.sixteenBit = sixteenBit;
    // Amplitude 100 keeps 8-bit samples inside -128 to 127, while 16-bit ones use a level that 8
    // bits couldn't hold.
    sample.frames = Wave(frames, 32.0, sixteenBit ? 20000.0 : 100.0);
    sample.loop = loop;
    sample.loopStart = loopStart;
    sample.loopLength = loopLength;
    return sample;
}

// Three instruments: a forward-looped 8-bit sample with envelopes, a ping-pong 16-bit one
// with auto-vibrato, and an unlooped one.
std::vector<XmInstrument> BasicInstruments() {
    // The loop covers frames 64 to 191, leaving frames before it and after it, so neither end of
    // the loop is an end of the sample.
    XmInstrument looped = OneSampleInstrument(MakeSample(false, XmLoop::Forward, 256, 64, 128));
    looped.volumeEnvelope =
        Envelope({{0, 64}, {10, 32}, {20, 48}, {40, 0}}, EnvelopeOn | EnvelopeSustain, 1, 0, 0);
    looped.panningEnvelope =
        Envelope({{0, 0}, {8, 64}, {16, 32}}, EnvelopeOn | EnvelopeLoop, 0, 0, 2);
    looped.fadeout = 512;
    XmInstrument pingPong = OneSampleInstrument(MakeSample(true, XmLoop::PingPong, 300, 100, 100));
    pingPong.vibratoType = 1;
    pingPong.vibratoSweep = 8;
    pingPong.vibratoDepth = 8;
    pingPong.vibratoRate = 16;
    XmInstrument oneShot = OneSampleInstrument(MakeSample(false, XmLoop::None, 500, 0, 0));
    // Down an octave and a further half semitone, as 128 finetune steps make one semitone.
    oneShot.samples[0].relativeNote = -12;
    oneShot.samples[0].finetune = -64;
    return {looped, pingPong, oneShot};
}

// Note, instrument and volume column for the cell at `index`: notes on most rows, key-offs,
// notes without an instrument and instruments past the module's count.
XmCell VariedCell(size_t index, uint8_t instrumentCount) {
    static const std::vector<uint8_t> volumes = VolumeColumnBytes();
    XmCell cell;
    // 37 shares no factor with 96, so stepping the index reaches all the notes from 1 to 96: index
    // 0 gives 1, index 1 gives 38, index 3 gives 16.
    if (index % 3 != 2) cell.note = static_cast<uint8_t>(1 + (index * 37) % 96);
    // Comes after the note so that it wins: index 22 first gets note 47, then becomes a key-off.
    if (index % 17 == 5) cell.note = 97;
    // The count must not be 0, as it is the divisor here.
    if (index % 5 != 4) cell.instrument = static_cast<uint8_t>(1 + index % instrumentCount);
    // Replaces the number chosen above. With three instruments, index 11 goes from 3 to 6, which
    // the module doesn't have.
    if (index % 23 == 11) cell.instrument = static_cast<uint8_t>(instrumentCount + 3);
    cell.volume = volumes[index % volumes.size()];
    return cell;
}

XmSong EffectsSong() {
    XmSong song;
    song.channelCount = 8;
    song.instruments = BasicInstruments();
    const size_t effectCount = std::size(PlainEffects);
    const size_t cellsPerPattern = 32 * song.channelCount;
    // The 111 effects taken twice are 222 cells, which fit in one pattern of 256. The later passes
    // meet other notes and volume bytes: the first effect sits beside volume byte 0x00 at cell 0
    // and beside 0x50 at cell 111.
    for (size_t first = 0; first < effectCount * 2; first += cellsPerPattern) {
        XmPattern pattern;
        pattern.rowCount = 32;
        for (size_t k = 0; k < cellsPerPattern; ++k) {
            const size_t index = first + k;
            XmCell cell = VariedCell(index, 3);
            const EffectUse use = PlainEffects[index % effectCount];
            cell.effect = use.effect;
            cell.parameter = use.parameter;
            pattern.Put(static_cast<int>(k / song.channelCount),
                        static_cast<int>(k % song.channelCount), cell);
        }
        // Read before the pattern is appended, so the size is the number this pattern is about to
        // get.
        song.orders.push_back(static_cast<uint8_t>(song.patterns.size()));
        song.patterns.push_back(pattern);
    }
    return song;
}

// Order jumps, breaks (also to rows past the pattern's end), pattern loops and delays,
// speed changes, orders naming unstored patterns, and a restart position.
XmSong FlowSong() {
    XmSong song;
    song.channelCount = 4;
    song.instruments = BasicInstruments();
    XmPattern loops;
    loops.rowCount = 16;
    // Channel 0 marks a loop start at row 0 and repeats from row 3. Channel 3 asks for loops at
    // rows 9 and 10 without ever marking a start. Effect 15 sets the speed with 0x01 and the BPM
    // with 0x40, since values from 0x20 up are BPM. The break on row 15 aims at row 5 of the next
    // order, which holds the jump to order 255.
    loops.Put(0, 0, {1, 1, 0, 14, 0x60})
        .Put(3, 0, {13, 1, 0, 14, 0x62})
        .Put(4, 1, {25, 2, 0, 14, 0xE2})
        .Put(6, 2, {0, 0, 0, 15, 0x01})
        .Put(7, 2, {0, 0, 0, 15, 0x40})
        .Put(9, 3, {0, 0, 0, 14, 0x6F})
        .Put(10, 3, {0, 0, 0, 14, 0x61})
        .Put(15, 0, {0, 0, 0, 13, 0x05});
    XmPattern jumps;
    jumps.rowCount = 8;
    // Row 2 carries a jump and a break at once, on neighbouring channels. Break parameters are
    // read as decimal digits, so 0x99 asks for row 99 of a pattern that has far fewer.
    jumps.Put(0, 0, {37, 3, 0x40, 0, 0})
        .Put(2, 1, {0, 0, 0, 11, 0x03})
        .Put(2, 2, {0, 0, 0, 13, 0x99})
        .Put(5, 0, {0, 0, 0, 11, 0xFF});
    XmPattern breaks;
    breaks.rowCount = 4;
    breaks.Put(0, 0, {49, 1, 0, 13, 0x63}).Put(1, 3, {0, 0, 0, 14, 0xEF});
    song.patterns = {loops, jumps, breaks};
    // Only patterns 0 to 2 are stored; 7 and 200 name none. The jump to order 255 also lies past
    // these seven entries.
    song.orders = {0, 1, 2, 7, 0, 200, 2};
    song.restartPosition = 2;
    song.tempo = 3;
    song.bpm = 255;
    return song;
}

// Envelopes with sustain and loop (also a loop ending on the sustain point), fade-out,
// every auto-vibrato type, key-offs and envelope position changes.
XmSong EnvelopeSong() {
    XmSong song;
    song.channelCount = 4;
    // The counter is the vibrato type and also varies everything else: sample width, sustain
    // point, fade-out, sweep and rate.
    for (uint8_t vibrato = 0; vibrato < 4; ++vibrato) {
        XmInstrument instrument =
            OneSampleInstrument(MakeSample(vibrato % 2 == 0, XmLoop::Forward, 128, 0, 128));
        // The loop runs from point 1 to point 3 while the sustain point moves with the counter:
        // before the loop, on its start, inside it, and on its end.
        instrument.volumeEnvelope =
            Envelope({{0, 0}, {4, 64}, {8, 20}, {12, 50}, {30, 10}, {31, 64}},
                     EnvelopeOn | EnvelopeSustain | EnvelopeLoop, vibrato, 1, 3);
        // Sustain, loop start and loop end all fall on point 2, a loop of a single point.
        instrument.panningEnvelope = Envelope({{0, 32}, {2, 0}, {4, 64}, {6, 32}},
                                              EnvelopeOn | EnvelopeSustain | EnvelopeLoop, 2, 2, 2);
        // Gives 64, 128 and 256, then the largest value the field can hold.
        instrument.fadeout = static_cast<uint16_t>(vibrato == 3 ? 0xFFFF : 64 << vibrato);
        instrument.vibratoType = vibrato;
        instrument.vibratoSweep = static_cast<uint8_t>(vibrato * 40);
        instrument.vibratoDepth = 15;
        instrument.vibratoRate = static_cast<uint8_t>(8 << vibrato);
        song.instruments.push_back(instrument);
    }
    XmPattern pattern;
    pattern.rowCount = 48;
    for (int channel = 0; channel < 4; ++channel) {
        const uint8_t instrument = static_cast<uint8_t>(channel + 1);
        // Each channel plays its own instrument through the same script. Row 8 releases the note,
        // row 12 starts another with the envelope position set to 5, and row 16 keys off on tick 0
        // to 3 depending on the channel. Row 20 sets position 255, well past the last envelope
        // point at 31. Row 32 has a note and a key-off on tick 0 in one cell.
        pattern.Put(0, channel, {static_cast<uint8_t>(40 + channel), instrument, 0, 0, 0})
            .Put(8, channel, {97, 0, 0, 0, 0})
            .Put(12, channel, {static_cast<uint8_t>(50 + channel), instrument, 0, 21, 0x05})
            .Put(16, channel, {0, 0, 0, 20, static_cast<uint8_t>(channel)})
            .Put(20, channel, {60, instrument, 0, 21, 0xFF})
            .Put(30, channel, {0, 0, 0, 14, 0xC1})
            .Put(32, channel, {61, instrument, 0xC0, 20, 0x00})
            .Put(40, channel, {97, instrument, 0, 0, 0});
    }
    song.patterns.push_back(pattern);
    // Played twice, so the second pass starts on voices that the first has already used.
    song.orders = {0, 0};
    return song;
}

// Sixteen samples in one instrument: 8- and 16-bit, no loop, forward and ping-pong loops of
// one, two and many frames, loops reaching the sample's end, relative notes and finetunes.
XmSong SampleSong() {
    XmSong song;
    song.channelCount = 8;
    XmInstrument instrument;
    const XmLoop loops[] = {XmLoop::None, XmLoop::Forward, XmLoop::PingPong};
    for (int slot = 0; slot < 16; ++slot) {
        const bool sixteen = slot % 2 == 1;
        const XmLoop loop = loops[slot % 3];
        const size_t frames = static_cast<size_t>(1 + slot * 37);
        // The cycles of 2, 3, 4 and 5 overlap, so widths, loop kinds and loop lengths mix. Slot 4
        // is a forward loop of one frame, slot 5 a ping-pong loop of two, and slot 7 a forward
        // loop of half its 260 frames.
        uint32_t loopLength = static_cast<uint32_t>(slot % 4 == 0 ? 1 : frames / 2);
        if (slot % 5 == 0) loopLength = 2;
        // Puts the loop at the very end of the sample. The `min` stops the unsigned subtraction
        // from wrapping in slot 0, where the length of 2 exceeds the single frame and the start
        // becomes 0.
        const uint32_t loopStart = static_cast<uint32_t>(frames) -
                                   std::min<uint32_t>(loopLength, static_cast<uint32_t>(frames));
        XmSample sample = MakeSample(sixteen, loop, frames, loopStart, loopLength);
        sample.relativeNote = static_cast<int8_t>(slot * 8 - 64);
        sample.finetune = static_cast<int8_t>(slot * 16 - 128);
        sample.panning = static_cast<uint8_t>(slot * 17);
        // Reaches 75; slots 13 to 15 go above the format's top volume of 64.
        sample.volume = static_cast<uint8_t>(slot * 5);
        instrument.samples.push_back(sample);
    }
    // Remainders 16 and 17 name samples the instrument doesn't have, so some notes lead to no
    // sample.
    for (int note = 0; note < 96; ++note)
        instrument.sampleMap[note] = static_cast<uint8_t>(note % 18);
    song.instruments.push_back(instrument);
    XmPattern pattern;
    pattern.rowCount = 96 / 8 * 4;
    for (int note = 0; note < 96; ++note) {
        // Odd indexes add a sample offset in units of 256 frames. Even the smallest, 256 frames
        // into the 38 of sample 1, starts past the end.
        const XmCell cell{static_cast<uint8_t>(note + 1), 1, 0,
                          static_cast<uint8_t>(note % 2 ? 9 : 0),
                          static_cast<uint8_t>(note % 2 ? note : 0)};
        // Eight notes side by side, then four rows for them to sound: index 9 lands on row 4,
        // channel 1.
        pattern.Put(note / 8 * 4, note % 8, cell);
    }
    song.patterns.push_back(pattern);
    song.orders = {0};
    return song;
}

// All 32 channels sounding at once, retriggered so that the partner voices fade out: every
// one of the 64 voices is in use.
XmSong ManyChannelSong() {
    XmSong song;
    song.channelCount = 32;
    song.instruments = BasicInstruments();
    // Made to loop over all of its 500 frames; as a one-shot it would run out and leave its voices
    // silent.
    song.instruments[2].samples[0].loop = XmLoop::Forward;
    song.instruments[2].samples[0].loopLength = 500;
    XmPattern pattern;
    pattern.rowCount = 8;
    for (int row = 0; row < 8; ++row) {
        for (int channel = 0; channel < 32; ++channel) {
            // A row moves each channel on by 32 notes, so channel 0 plays 1, 33, 65 and then 1
            // again, always with the same instrument.
            const uint8_t note = static_cast<uint8_t>(1 + (row * 32 + channel) % 96);
            pattern.Put(row, channel,
                        {note, static_cast<uint8_t>(1 + channel % 3), 0, 8,
                         static_cast<uint8_t>(channel * 8)});
        }
    }
    song.patterns.push_back(pattern);
    song.orders = {0};
    return song;
}

// A pattern of no rows, one of one row, one of 256 rows, an empty one (packed size 0), an
// unpacked one, and a module header longer than usual.
XmSong PatternShapeSong() {
    XmSong song;
    song.channelCount = 2;
    song.instruments = BasicInstruments();
    // Claims 20 bytes more than the usual header, so the patterns are found only by following the
    // stored size.
    song.headerSizeOverride = XmModuleHeaderSize + 20;
    XmPattern none;
    none.rowCount = 0;
    XmPattern one;
    one.rowCount = 1;
    one.Put(0, 0, {30, 1, 0, 0, 0});
    XmPattern tall;
    tall.rowCount = 256;
    for (int row = 0; row < 256; row += 16)
        tall.Put(row, row / 16 % 2, {static_cast<uint8_t>(row / 4 + 1), 2, 0, 0, 0});
    XmPattern empty;
    empty.rowCount = 16;
    // The pattern still declares 16 rows although no cell data follows.
    empty.packedSizeOverride = 0;
    XmPattern unpacked;
    unpacked.rowCount = 4;
    unpacked.packed = false;
    unpacked.Put(0, 1, {20, 3, 0x20, 4, 0x22});
    song.patterns = {none, one, tall, empty, unpacked};
    // Starts on the one-row pattern and moves from there into the one without rows. The final 9
    // names no stored pattern.
    song.orders = {1, 0, 2, 3, 4, 9};
    return song;
}

// 128 instruments, most of them without samples, played by number, including numbers past
// 128.
XmSong ManyInstrumentSong() {
    XmSong song;
    song.channelCount = 4;
    for (int i = 0; i < 128; ++i) {
        // Indexes 0, 9, 18 and so on up to 126 get a sample, 15 in all, alternating between 8 and
        // 16 bits; the others stay empty.
        if (i % 9 == 0)
            song.instruments.push_back(
                OneSampleInstrument(MakeSample(i % 2 == 1, XmLoop::Forward, 64, 0, 64)));
        else
            song.instruments.emplace_back();
    }
    XmPattern pattern;
    pattern.rowCount = 64;
    for (int k = 0; k < 256; ++k) {
        const uint8_t instrument = static_cast<uint8_t>(k < 250 ? k / 2 + 1 : 120 + k);
        pattern.Put(k / 4, k % 4, {static_cast<uint8_t>(1 + k % 96), instrument, 0, 0, 0});
    }
    song.patterns.push_back(pattern);
    song.orders = {0};
    return song;
}

// Amiga periods: portamentos to and past the ends of the period range, arpeggio and
// vibrato at the lowest and highest notes.
XmSong AmigaSong() {
    XmSong song;
    song.channelCount = 4;
    // Clears the linear-frequency bit, which selects Amiga periods.
    song.flags = 0;
    song.instruments = BasicInstruments();
    XmPattern pattern;
    pattern.rowCount = 16;
    // Row 0 slides the lowest note down and the highest up, both at full speed, so they leave the
    // range at once. Row 4 crosses the whole range by tone portamento, up at speed 255 and down at
    // speed 1. Row 12 continues channel 0's slide from the volume column without a new note.
    pattern.Put(0, 0, {1, 1, 0, 2, 0xFF})
        .Put(0, 1, {96, 2, 0, 1, 0xFF})
        .Put(0, 2, {1, 3, 0, 0, 0xFF})
        .Put(0, 3, {96, 1, 0, 4, 0xFF})
        .Put(4, 0, {96, 0, 0, 3, 0xFF})
        .Put(4, 1, {1, 0, 0, 3, 0x01})
        .Put(8, 2, {48, 2, 0, 33, 0x1F})
        .Put(8, 3, {48, 2, 0, 14, 0x5F})
        .Put(12, 0, {0, 0, 0xF5, 0, 0});
    song.patterns.push_back(pattern);
    song.orders = {0};
    return song;
}

// Close to the smallest song there can be: one channel, a single empty row and no instruments, so
// nothing ever sounds.
XmSong TinySong() {
    XmSong song;
    song.channelCount = 1;
    XmPattern pattern;
    pattern.rowCount = 1;
    song.patterns.push_back(pattern);
    song.orders = {0};
    return song;
}

}  // namespace

// The names become the stems of the corpus file names, so they must differ and must suit a file
// system.
std::vector<SeedSong> SeedSongs() {
    return {
        {"effects", EffectsSong()},
        {"flow", FlowSong()},
        {"envelopes", EnvelopeSong()},
        {"samples", SampleSong()},
        {"channels32", ManyChannelSong()},
        {"pattern-shapes", PatternShapeSong()},
        {"instruments128", ManyInstrumentSong()},
        {"amiga", AmigaSong()},
        {"tiny", TinySong()},
    };
}

}  // namespace qor::fuzz
