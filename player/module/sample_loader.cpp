// Sample headers and sample data: loops normalised to the sample, data delta-decoded into
// 16-bit frames followed by the guard frame and zeros.
#include <algorithm>
#include <cstring>

#include "player/module/load_context.h"

namespace qor {

namespace {

constexpr uint8_t TypeForwardLoop = 0x01;
constexpr uint8_t TypePingPongLoop = 0x02;
constexpr uint8_t TypeSixteenBit = 0x10;
constexpr uint32_t ReadChunkBytes = 32768;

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
    context.Seek(23, SeekFromCurrent);
    return true;
}

// Frames decoded so far, in an array that grows with the data that really arrives.
struct FrameStore {
    int16_t* frames = nullptr;
    uint32_t capacity = 0;  // frames, not counting the frames after them
    uint32_t count = 0;
};

bool Resize(LoadContext& context, FrameStore& store, uint32_t capacity) {
    int16_t* frames = context.Allocate<int16_t>(size_t{capacity} + SampleGuardFrames);
    if (frames == nullptr) return false;
    if (store.count != 0) std::memcpy(frames, store.frames, store.count * sizeof(int16_t));
    delete[] store.frames;
    store.frames = frames;
    store.capacity = capacity;
    return true;
}

// Reads the data of `length` frames in chunks; stops where the source ends.
bool ReadFrames(LoadContext& context, FrameStore& store, uint32_t length, uint32_t frameBytes) {
    uint8_t chunk[ReadChunkBytes];
    uint16_t sum = 0;
    while (store.count < length && !context.sourceEnded) {
        uint32_t wanted = std::min(length - store.count, ReadChunkBytes / frameBytes);
        if (store.count + wanted > store.capacity &&
            !Resize(context, store,
                    std::min(length, std::max(store.count + wanted, store.capacity * 2))))
            return false;
        uint32_t delivered = context.reader.Read(chunk, wanted * frameBytes) / frameBytes;
        if (delivered < wanted) context.sourceEnded = true;
        for (uint32_t k = 0; k < delivered; ++k) {
            uint16_t delta =
                frameBytes == 1 ? static_cast<uint16_t>(chunk[k] << 8) : Le16(chunk + 2 * k);
            sum = static_cast<uint16_t>(sum + delta);
            store.frames[store.count++] = static_cast<int16_t>(sum);
        }
    }
    return true;
}

void WriteGuardFrame(Sample& sample) {
    uint32_t end = sample.loopStart + sample.loopLength;
    if (sample.loopMode == LoopPingPong) sample.data[end] = sample.data[end - 1];
    if (sample.loopMode == LoopForward) sample.data[end] = sample.data[sample.loopStart];
}

// Reads the frames of the sample's data that arrive, into an array of exactly their number
// (and the frames after them).
bool ReadArrivedFrames(LoadContext& context, Sample& sample, FrameStore& store) {
    uint32_t frameBytes = sample.bits / 8u;
    uint32_t firstCapacity = std::min(sample.length, ReadChunkBytes / frameBytes);
    if (!Resize(context, store, firstCapacity) ||
        !ReadFrames(context, store, sample.length, frameBytes))
        return false;
    if (store.count != 0 && store.count < store.capacity && !Resize(context, store, store.count))
        return false;
    return true;
}

// The whole stored byte length is consumed, also the odd last byte of 16-bit data.
bool ReadSampleData(LoadContext& context, Sample& sample, uint32_t storedBytes) {
    FrameStore store;
    if (sample.length != 0 && !context.sourceEnded) {
        bool read = ReadArrivedFrames(context, sample, store);
        sample.data = store.count != 0 ? store.frames : nullptr;
        if (sample.data == nullptr) delete[] store.frames;
        if (!read) return false;
    }
    uint32_t frameBytes = sample.bits / 8u;
    if (store.count == sample.length && storedBytes > sample.length * frameBytes) {
        uint8_t oddByte = 0;
        context.Read(&oddByte, 1);
    }
    if (store.count < sample.length) {
        sample.length = store.count;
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
    for (int j = 0; j < sampleCount; ++j) {
        const Sample& declared = headers[j].sample;
        uint64_t dataBytes =
            declared.length == 0 ? 0 : (uint64_t{declared.length} + SampleGuardFrames) * 2;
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
