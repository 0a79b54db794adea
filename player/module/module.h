// In-memory form of one loaded XM module: header, order table, unpacked patterns,
// instruments with envelopes, ready-to-mix 16-bit samples, and the playback position.
#pragma once

#include <cstdint>
#include <memory>

namespace qor {

constexpr uint8_t NoteKeyOff = 255;

// Sample loop modes.
constexpr uint8_t LoopNone = 1;
constexpr uint8_t LoopForward = 2;
constexpr uint8_t LoopPingPong = 4;

// Envelope type bits.
constexpr uint8_t EnvelopeOn = 1;
constexpr uint8_t EnvelopeSustain = 2;
constexpr uint8_t EnvelopeLoop = 4;

// Module flag bit 0: linear frequency table (clear: Amiga periods).
constexpr uint16_t ModuleLinearFrequencies = 1;

constexpr int SamplesPerInstrument = 16;
constexpr int EnvelopePointLimit = 12;
constexpr int NoteCount = 96;
constexpr int OrderTableSize = 256;
// Frames of zero (and the guard frame) stored after every sample's data.
constexpr uint32_t SampleGuardFrames = 8;

// The rate every output has unless its player chooses another, and the range it may choose.
constexpr uint32_t DefaultOutputRate = 44100;
constexpr uint32_t MinOutputRate = 8000;
constexpr uint32_t MaxOutputRate = 192000;

struct Cell {
    uint8_t note;
    uint8_t instrument;
    uint8_t volume;
    uint8_t effect;
    uint8_t parameter;
};

struct Pattern {
    int32_t rowCount;
    Cell* cells;  // rowCount x channelCount cells, row-major
};

struct EnvelopePoint {
    uint16_t x;
    uint16_t y;
};

struct Sample {
    int16_t* data;  // length + SampleGuardFrames frames; null when length is 0
    uint32_t length;
    uint32_t loopStart;
    uint32_t loopLength;
    uint8_t volume;
    int8_t finetune;
    int32_t panning;
    uint8_t bits;
    uint8_t loopMode;
    int8_t relativeNote;
};

struct Instrument {
    int32_t sampleCount;
    Sample* samples[SamplesPerInstrument];  // slots past sampleCount refer to dummySample
    uint8_t sampleMap[NoteCount];
    EnvelopePoint volumeEnvelope[EnvelopePointLimit];
    EnvelopePoint panningEnvelope[EnvelopePointLimit];
    uint8_t volumePointCount;
    uint8_t panningPointCount;
    uint8_t volumeSustain;
    uint8_t volumeLoopStart;
    uint8_t volumeLoopEnd;
    uint8_t panningSustain;
    uint8_t panningLoopStart;
    uint8_t panningLoopEnd;
    uint8_t volumeType;
    uint8_t panningType;
    uint8_t vibratoType;
    uint8_t vibratoSweep;
    uint8_t vibratoDepth;
    uint8_t vibratoRate;
    uint16_t fadeout;  // twice the stored value
};

struct Module {
    Pattern* patterns;
    Instrument* instruments;
    uint32_t tickSamplesLeft;
    uint32_t samplesPerTick;
    int32_t usedPatternCount;
    int32_t patternSlotCount;
    int16_t songLength;
    int16_t restartPosition;
    int16_t channelCount;
    int16_t instrumentCount;
    uint16_t flags;
    int16_t defaultTempo;
    int16_t defaultBpm;
    uint8_t orderTable[OrderTableSize];
    int32_t globalVolume;
    int32_t tick;
    int32_t speed;
    int32_t row;
    int32_t orderPosition;
    int32_t patternDelayTicks;
    int32_t nextRow;
    int32_t nextOrder;
    // The row a pattern loop last jumped back to, where play goes on when the pattern then
    // runs out; 0 when no loop jump is pending, and after a jump or break to another order.
    int32_t loopBreakRow;
    uint8_t globalVolumeSlideMemory;
    // Output frames per second; the tick length and the voices' steps follow from it.
    uint32_t outputRate = DefaultOutputRate;
    // The tempo set last (beats per minute), for position reports.
    uint32_t bpm;
};

// All-zero placeholders used wherever a module lacks an instrument or a sample.
extern const Instrument dummyInstrument;
extern Sample dummySample;

// samplesPerTick = outputRate x 5 / (2 x bpm), truncated (110250 / bpm at 44,100 Hz: a tick
// lasts 2.5 / bpm seconds); bpm is noted; nothing else changes.
void SetTempo(Module& module, uint32_t bpm);

// Frees everything the module owns and the record itself (allocated with new Module{};
// pattern cells with std::calloc, everything else with new).
// Accepts a partly built module.
void ReleaseModule(Module* module);

// Owns a module and releases it with ReleaseModule.
struct ModuleReleaser {
    void operator()(Module* module) const { ReleaseModule(module); }
};
using ModulePtr = std::unique_ptr<Module, ModuleReleaser>;

}  // namespace qor
