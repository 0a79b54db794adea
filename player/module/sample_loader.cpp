// Sample headers and sample data: loops normalised to the sample, data delta-decoded into
// 16-bit frames followed by the guard frame and zeros.
#include "player/module/sample_loader.h"

#include <algorithm>
#include <new>

#include "player/module/delta_frames.h"
#include "player/module/instrument_loader.h"

namespace qor {

namespace {

constexpr uint8_t TypeForwardLoop = 0x01;
constexpr uint8_t TypePingPongLoop = 0x02;
constexpr uint8_t TypeSixteenBit = 0x10;

struct SampleHeader {
    Sample sample{};
    uint32_t storedBytes = 0;  // data length in bytes as stored
};

// A loop that starts at or past the end plays once; one that runs past the end ends there.
void NormaliseLoop(Sample& sample) {
    if (sample.loopMode != LoopNone && sample.loopStart >= sample.length)
        sample.loopMode = LoopNone;
    if (sample.loopMode == LoopNone) {
        sample.loopStart = 0;
        sample.loopLength = sample.length;
    } else if (uint64_t{sample.loopStart} + sample.loopLength > sample.length) {
        sample.loopLength = sample.length - sample.loopStart;
    }
}

// The reserved byte and the 22-byte name after the sample's relative note: the name goes to
// the report, read without counting a short read as the source's end (the next header or the
// data decides that).
void ReadSampleName(LoadContext& context) {
    constexpr int32_t NameBytes = 22;
    if (context.report == nullptr || context.report->sampleNames.empty()) {
        context.Seek(NameBytes + 1, SeekFromCurrent);
        return;
    }
    const int32_t at = context.Seek(0, SeekFromCurrent);
    uint8_t bytes[NameBytes + 1] = {};
    context.reader.Read(bytes, NameBytes + 1);
    context.report->sampleNames.back().push_back(StoredText(bytes + 1, NameBytes));
    context.Seek(int64_t{at} + NameBytes + 1, SeekFromStart);
}

bool ReadSampleHeader(LoadContext& context, SampleHeader& header) {
    uint8_t bytes[14] = {};
    uint8_t type = 0, panning = 0, relativeNote = 0;
    if (!context.Read(bytes, 14) || !context.Read(&type, 1) || !context.Read(&panning, 1) ||
        !context.Read(&relativeNote, 1))
        return false;
    Sample& sample = header.sample;
    sample.length = Le32(bytes);
    sample.loopStart = Le32(bytes + 4);
    sample.loopLength = Le32(bytes + 8);
    sample.volume = bytes[12];
    sample.finetune = static_cast<int8_t>(bytes[13]);
    header.storedBytes = sample.length;
    sample.loopMode = LoopNone;
    sample.bits = 8;
    if ((type & TypeForwardLoop) != 0) sample.loopMode = LoopForward;
    if ((type & TypePingPongLoop) != 0) sample.loopMode = LoopPingPong;
    if ((type & TypeSixteenBit) != 0) sample.bits = 16;
    if (sample.bits == 16) {
        sample.length >>= 1;
        sample.loopStart >>= 1;
        sample.loopLength >>= 1;
    }
    if (sample.loopLength == 0) sample.loopMode = LoopNone;
    NormaliseLoop(sample);
    sample.panning = panning;
    sample.relativeNote = static_cast<int8_t>(relativeNote);
    ReadSampleName(context);
    return true;
}

// The frames of a sample's data that the source still holds: at most length, never more
// than its bytes left can make, so that a header claiming more data than the file has costs
// no memory.
uint32_t ArrivingFrames(const LoadContext& context, uint32_t length, uint32_t frameBytes) {
    return std::min(length, context.reader.BytesLeft() / frameBytes);
}

// The delta-coded frames, added up in place: 8-bit values lie in the upper half of the
// array, which the frames overwrite only after reading it.
void DecodeFrames(int16_t* frames, const uint8_t* stored, uint32_t count, uint32_t frameBytes) {
    if (frameBytes == 1)
        AddUpEightBitDeltas(frames, stored, count);
    else
        AddUpSixteenBitDeltas(frames, stored, count);
}

// Reads the frames of the sample's data that arrive into an array of their number and the
// guard frames after them (zero until the guard is written), and sets count to their
// number; false when the array cannot be had. Data cut short ends the source: the bytes of
// a last, incomplete frame are consumed too.
bool ReadArrivedFrames(LoadContext& context, Sample& sample, int16_t*& frames, uint32_t& count) {
    const uint32_t frameBytes = sample.bits / 8u;
    count = ArrivingFrames(context, sample.length, frameBytes);
    if (count != 0) {
        frames = new (std::nothrow) int16_t[size_t{count} + SampleGuardFrames];
        if (frames == nullptr) return context.Fail(LoadFailure::OutOfMemory);
        uint8_t* stored = reinterpret_cast<uint8_t*>(frames) + (frameBytes == 1 ? count : 0);
        count = context.reader.Read(stored, count * frameBytes) / frameBytes;
        DecodeFrames(frames, stored, count, frameBytes);
        std::fill(frames + count, frames + count + SampleGuardFrames, int16_t{0});
        if (count == 0) {
            delete[] frames;
            frames = nullptr;
        }
    }
    if (count < sample.length) {
        context.sourceEnded = true;
        context.Seek(context.reader.BytesLeft(), SeekFromCurrent);
    }
    return true;
}

void WriteGuardFrame(Sample& sample) {
    uint32_t end = sample.loopStart + sample.loopLength;
    if (sample.loopMode == LoopPingPong) sample.data[end] = sample.data[end - 1];
    if (sample.loopMode == LoopForward) sample.data[end] = sample.data[sample.loopStart];
}

// The whole stored byte length is consumed, also the odd last byte of 16-bit data.
bool ReadSampleData(LoadContext& context, Sample& sample, uint32_t storedBytes) {
    int16_t* frames = nullptr;
    uint32_t count = 0;
    if (sample.length != 0 && !context.sourceEnded &&
        !ReadArrivedFrames(context, sample, frames, count))
        return false;
    sample.data = frames;
    uint32_t frameBytes = sample.bits / 8u;
    if (count == sample.length && storedBytes > sample.length * frameBytes) {
        uint8_t oddByte = 0;
        context.Read(&oddByte, 1);
    }
    if (count < sample.length) {
        sample.length = count;
        NormaliseLoop(sample);
    }
    if (sample.data != nullptr) {
        sample.bits = 16;
        WriteGuardFrame(sample);
    }
    return true;
}

}  // namespace

bool LoadSamples(LoadContext& context, Instrument& instrument, int sampleCount) {
    SampleHeader headers[SamplesPerInstrument];
    for (int j = 0; j < sampleCount; ++j)
        if (!ReadSampleHeader(context, headers[j])) return MakeUnreached(instrument);
    // The memory counted is what will be loaded: the frames that the source still holds
    // for each sample, in the order of their data, however many a header claims.
    uint64_t bytesLeft = context.reader.BytesLeft();
    for (int j = 0; j < sampleCount; ++j) {
        const Sample& declared = headers[j].sample;
        const uint64_t held = std::min<uint64_t>(headers[j].storedBytes, bytesLeft);
        bytesLeft -= held;
        const uint64_t frames = std::min<uint64_t>(declared.length, held / (declared.bits / 8u));
        const uint64_t dataBytes = frames == 0 ? 0 : (frames + SampleGuardFrames) * 2;
        if (!context.Declare(sizeof(Sample) + dataBytes)) return false;
        Sample* sample = context.AllocateOne<Sample>();
        if (sample == nullptr) return false;
        *sample = declared;
        instrument.samples[j] = sample;
    }
    PointSlotsAtDummy(instrument, sampleCount);
    for (int j = 0; j < sampleCount; ++j)
        if (!ReadSampleData(context, *instrument.samples[j], headers[j].storedBytes)) return false;
    return true;
}

}  // namespace qor
