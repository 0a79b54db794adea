// Builds the bytes of an XM module from records written in code. Used by the tests to make
// small fixtures and by the song composer. Every count, size and offset is derived from the
// records unless an override asks for a different stored value; the overrides let tests
// write malformed modules on purpose.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qor {

// One pattern cell as stored: note (0 none, 1..96, 97 key-off), instrument (1-based),
// volume-column byte, effect type, effect parameter.
struct XmCell {
    uint8_t note = 0;
    uint8_t instrument = 0;
    uint8_t volume = 0;
    uint8_t effect = 0;
    uint8_t parameter = 0;
};

struct XmPlacedCell {
    int row = 0;
    int channel = 0;
    XmCell cell;
};

struct XmPattern {
    uint16_t rowCount = 64;
    // Cells that are not empty; later entries replace earlier ones at the same place.
    // Cells outside rowCount x the song's channel count are not written.
    std::vector<XmPlacedCell> cells;
    // Packed: every cell begins with a mask byte (0x80 alone for an empty cell).
    // Unpacked: every cell is its five bytes (a note of 0x80 or more then reads as a mask).
    bool packed = true;
    // Written verbatim as the pattern's data instead of the encoded cells.
    std::optional<std::vector<uint8_t>> rawData;
    // Stored packed size; by default the number of data bytes (capped at 65535).
    std::optional<uint16_t> packedSizeOverride;
    // Written after the 9 header bytes, before the data; the stored header length counts
    // them.
    std::vector<uint8_t> headerExtension;
    // Stored header length instead of 9 + the extension's size.
    std::optional<uint32_t> headerLengthOverride;

    XmPattern& Put(int row, int channel, XmCell cell);
};

struct XmEnvelopePoint {
    uint16_t x = 0;
    uint16_t y = 0;
};

struct XmEnvelope {
    std::vector<XmEnvelopePoint> points;  // the first 12 are stored
    uint8_t sustain = 0;
    uint8_t loopStart = 0;
    uint8_t loopEnd = 0;
    uint8_t type = 0;  // 1 on, 2 sustain, 4 loop
    // Stored point count; by default the number of points stored.
    std::optional<uint8_t> pointCountOverride;
};

enum class XmLoop : uint8_t { None = 0, Forward = 1, PingPong = 2 };

struct XmSample {
    std::string name;
    bool sixteenBit = false;
    // Plain frame values (8-bit: -128..127, the low byte is stored); the writer delta-codes
    // them.
    std::vector<int16_t> frames;
    XmLoop loop = XmLoop::None;
    uint32_t loopStart = 0;   // frames
    uint32_t loopLength = 0;  // frames
    uint8_t volume = 64;
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relativeNote = 0;
    // Stored type byte instead of the loop bits and the 16-bit flag.
    std::optional<uint8_t> typeOverride;
    // Written verbatim as the sample's data (already delta-coded) instead of the frames.
    std::optional<std::vector<uint8_t>> rawData;
    // Stored header values in bytes instead of those derived from the frames and the loop.
    std::optional<uint32_t> lengthBytesOverride;
    std::optional<uint32_t> loopStartBytesOverride;
    std::optional<uint32_t> loopLengthBytesOverride;
};

struct XmInstrument {
    std::string name;
    std::vector<XmSample> samples;
    std::array<uint8_t, 96> sampleMap{};  // sample slot per note 1..96
    XmEnvelope volumeEnvelope;
    XmEnvelope panningEnvelope;
    uint8_t vibratoType = 0;
    uint8_t vibratoSweep = 0;
    uint8_t vibratoDepth = 0;
    uint8_t vibratoRate = 0;
    uint16_t fadeout = 0;  // as stored
    // Stored sample count instead of samples.size(); the samples are written either way.
    // The header's sample part (map, envelopes, ...) is written when the stored count is
    // not 0.
    std::optional<uint16_t> sampleCountOverride;
    // Stored header size (by default 263 with samples, 29 without); the header is written
    // to exactly this size, cut or padded with zeros.
    std::optional<uint32_t> headerSizeOverride;
};

struct XmSong {
    std::string name;
    std::string trackerName;
    uint16_t version = 0x0104;
    uint16_t channelCount = 4;
    uint16_t restartPosition = 0;
    uint16_t flags = 1;  // bit 0: linear frequency table
    uint16_t tempo = 6;
    uint16_t bpm = 125;
    std::vector<uint8_t> orders;  // the first 256 are stored, the rest of the table is 0
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
    // Stored values instead of those derived from the vectors.
    std::optional<uint16_t> songLengthOverride;
    std::optional<uint16_t> patternCountOverride;
    std::optional<uint16_t> instrumentCountOverride;
    // Stored header size (by default 276), counted from offset 60; the header is written to
    // exactly this size, cut or padded with zeros.
    std::optional<uint32_t> headerSizeOverride;
    // Appended after everything else.
    std::vector<uint8_t> trailing;
};

// Standard sizes as this writer stores them.
constexpr uint32_t XmModuleHeaderSize = 276;
constexpr uint32_t XmInstrumentHeaderSize = 263;
constexpr uint32_t XmEmptyInstrumentHeaderSize = 29;
constexpr uint32_t XmSampleHeaderSize = 40;
constexpr uint32_t XmPatternHeaderSize = 9;

std::vector<uint8_t> WriteXm(const XmSong& song);

// Placing a sample on every note: a sample map whose entries are all `slot`.
std::array<uint8_t, 96> UniformSampleMap(uint8_t slot);

}  // namespace qor
