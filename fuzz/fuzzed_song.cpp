/*
 * Turns any string of bytes into a song for the XM writer, mostly plausible but with some values
 * deliberately out of range. SongFromBytes passes one ByteCursor by reference through the Read
 * functions, so what a byte means depends on all the reads before it. Adding, removing or moving a
 * read changes the song that an existing input produces. Remainders keep counts and sizes small,
 * and an input that ends early still gives a complete song, since the missing bytes read as 0.
 */
#include "fuzz/fuzzed_song.h"

#include <algorithm>
#include <cmath>

namespace qor::fuzz {

namespace {

constexpr int MaxInstruments = 4;
constexpr int MaxSamples = 3;
constexpr int MaxPatterns = 4;
constexpr int MaxSampleFrames = 2048;

// The input read front to back; past its end every read gives 0.
class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The position stops at the end and never passes it, so Exhausted stays true from then on.
    uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
    bool Exhausted() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

XmEnvelope ReadEnvelope(ByteCursor& in) {
    XmEnvelope envelope;
    const int points = in.U8() % 14;  // 12 stored at most; 13 claims one more
    uint16_t x = 0;
    for (int i = 0; i < std::min(points, 12); ++i) {
        const uint8_t step = in.U8();
        // Steps from 0xF8 up move x back by 0 to 7, which puts points out of order: from x = 10,
        // 0xFB gives 7. Going below 0 wraps, so 0xFF at x = 0 gives 65529. Smaller steps move
        // forward by 0 to 47.
        x = static_cast<uint16_t>(step >= 0xF8 ? x - (step & 7) : x + step % 48);
        // Values reach 71, a little above the format's maximum of 64.
        envelope.points.push_back({x, static_cast<uint16_t>(in.U8() % 72)});
    }
    envelope.pointCountOverride = static_cast<uint8_t>(points);
    envelope.type = in.U8() & 7;
    // These indexes run to 13, while the stored points end at index 11 at the latest, so they can
    // name points that do not exist.
    envelope.sustain = in.U8() % 14;
    envelope.loopStart = in.U8() % 14;
    envelope.loopEnd = in.U8() % 14;
    return envelope;
}

XmSample ReadSample(ByteCursor& in) {
    XmSample sample;
    const uint8_t type = in.U8();
    sample.sixteenBit = (type & 0x10) != 0;
    // The type byte goes into the header unmasked. Bit 0x10 is the format's 16-bit flag, so the
    // header and the width of the stored frames agree.
    sample.typeOverride = type;
    const int frames = in.U16() % (MaxSampleFrames + 1);
    const int period = 2 + in.U8() % 64;
    const double amplitude = sample.sixteenBit ? 32767.0 : 127.0;
    for (int i = 0; i < frames; ++i) {
        const double value = amplitude * std::sin(6.283185307179586 * i / period);
        sample.frames.push_back(static_cast<int16_t>(std::lround(value)));
    }
    const uint32_t width = sample.sixteenBit ? 2 : 1;
    // Loop bounds in bytes, most of them inside the sample, some past its end.
    const uint16_t loopStart = in.U16();
    const uint16_t loopLength = in.U16();
    // The extra 1 lets a bound fall exactly on the end and avoids a remainder by 0 for an empty
    // sample. With 100 16-bit frames the span is 201, and a start of 500 becomes 98.
    const uint32_t span = static_cast<uint32_t>(frames) * width + 1;
    // With the top bit set the value is kept whole, at least 32768, far past the 4096 bytes a
    // sample can hold. Start and length are reduced separately, so their sum can also pass the
    // end.
    sample.loopStartBytesOverride = loopStart & 0x8000 ? loopStart : loopStart % span;
    sample.loopLengthBytesOverride = loopLength & 0x8000 ? loopLength : loopLength % span;
    sample.volume = in.U8();
    sample.finetune = static_cast<int8_t>(in.U8());
    sample.panning = in.U8();
    sample.relativeNote = static_cast<int8_t>(in.U8());
    return sample;
}

XmInstrument ReadInstrument(ByteCursor& in) {
    XmInstrument instrument;
    const int samples = in.U8() % (MaxSamples + 1);
    for (int i = 0; i < samples; ++i) instrument.samples.push_back(ReadSample(in));
    const uint8_t stride = in.U8();
    const uint8_t offset = in.U8();
    // A stride of 0 maps all notes to one sample. Results go up to 19 while an instrument has at
    // most 3 samples, so many notes can point at none.
    for (int note = 0; note < 96; ++note)
        instrument.sampleMap[note] = static_cast<uint8_t>((note * stride + offset) % 20);
    instrument.volumeEnvelope = ReadEnvelope(in);
    instrument.panningEnvelope = ReadEnvelope(in);
    instrument.vibratoType = in.U8();
    instrument.vibratoSweep = in.U8();
    instrument.vibratoDepth = in.U8();
    instrument.vibratoRate = in.U8();
    instrument.fadeout = in.U16();
    return instrument;
}

XmCell ReadCell(ByteCursor& in, int instrumentCount) {
    XmCell cell;
    const uint8_t note = in.U8();
    // Most bytes give 0 to 97, where 97 is the key-off; those from 0xF0 up are kept as they are,
    // beyond the valid notes.
    cell.note = note < 0xF0 ? note % 98 : note;
    // The highest result is one past the last instrument, and 0 means none.
    cell.instrument = static_cast<uint8_t>(in.U8() % (instrumentCount + 2));
    cell.volume = in.U8();
    const uint8_t effect = in.U8();
    cell.effect = effect < 0xF0 ? effect % 36 : effect;
    cell.parameter = in.U8();
    return cell;
}

XmPattern ReadPattern(ByteCursor& in, int channelCount, int instrumentCount) {
    XmPattern pattern;
    pattern.rowCount = static_cast<uint16_t>(in.U8() % 65);
    // Filling stops when the input runs out, so a short input does not spend time on cells of
    // zeros. The row count stays as claimed.
    for (int row = 0; row < pattern.rowCount && !in.Exhausted(); ++row) {
        for (int channel = 0; channel < channelCount && !in.Exhausted(); ++channel)
            pattern.Put(row, channel, ReadCell(in, instrumentCount));
    }
    return pattern;
}

}  // namespace

XmSong SongFromBytes(const uint8_t* data, size_t size) {
    ByteCursor in(data, size);
    XmSong song;
    const uint8_t channels = in.U8();
    song.channelCount =
        static_cast<uint16_t>(channels < 0xF0 ? 1 + channels % 32 : channels - 0xC0);
    song.tempo = in.U8() % 34;
    song.bpm = in.U8();
    song.flags = in.U8() & 1;
    const int patternCount = 1 + in.U8() % MaxPatterns;
    const int songLength = 1 + in.U8() % 16;
    // Entries can name up to two patterns past the last one stored.
    for (int i = 0; i < songLength; ++i)
        song.orders.push_back(static_cast<uint8_t>(in.U8() % (patternCount + 2)));
    song.restartPosition = in.U8() % 18;
    const int instrumentCount = in.U8() % (MaxInstruments + 1);
    for (int i = 0; i < instrumentCount; ++i) song.instruments.push_back(ReadInstrument(in));
    // Cells are made for 32 channels at most, even when the header claims more.
    const int cellChannels = std::min<int>(song.channelCount, 32);
    for (int i = 0; i < patternCount; ++i)
        song.patterns.push_back(ReadPattern(in, cellChannels, instrumentCount));
    return song;
}

}  // namespace qor::fuzz
