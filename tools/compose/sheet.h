// A pattern while it is being written: a grid of cells that the song's parts fill in, with
// the channel layout and the effect numbers the parts use.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/xmwriter/xm_writer.h"

namespace qor {

enum SongChannel : int {
    KickChannel,
    SnareChannel,  // snare, toms
    HatChannel,
    BassChannel,
    ArpChannel,
    PadChannel,  // three channels from here, one voice each
    LeadChannel = PadChannel + 3,
    EchoChannel,
    CounterChannel,  // bell, choir
    FxChannel,       // crash, wind, and the song's jumps, loops and global volume
    SongChannels,
};

enum Effect : uint8_t {
    EffectArpeggio = 0,
    EffectPortaUp = 1,
    EffectPortaDown = 2,
    EffectTonePorta = 3,
    EffectVibrato = 4,
    EffectTonePortaSlide = 5,
    EffectVibratoSlide = 6,
    EffectTremolo = 7,
    EffectSetPanning = 8,
    EffectSampleOffset = 9,
    EffectVolumeSlide = 10,
    EffectExtended = 14,
    EffectSetSpeed = 15,
    EffectGlobalVolume = 16,
    EffectGlobalSlide = 17,
    EffectPanningSlide = 25,
    EffectMultiRetrig = 27,
    EffectTremor = 29,
};

// Sub-effects of Extended, as the high nibble of the parameter.
enum ExtendedEffect : uint8_t {
    ExtendedPatternLoop = 0x6,
    ExtendedRetrigger = 0x9,
    ExtendedNoteCut = 0xC,
    ExtendedNoteDelay = 0xD,
    ExtendedPatternDelay = 0xE,
};

constexpr uint8_t KeyOffNote = 97;
constexpr int BarRows = 16;  // four beats of four rows

constexpr uint8_t Nibbles(int x, int y) {
    return static_cast<uint8_t>((x << 4) | y);
}

// The volume-column byte that sets a volume of 0..64.
constexpr uint8_t VolumeByte(int volume) {
    return static_cast<uint8_t>(0x10 + volume);
}

class Sheet {
public:
    explicit Sheet(int rows) : rows_(rows), cells_(static_cast<size_t>(rows * SongChannels)) {}

    int Rows() const { return rows_; }
    XmCell& At(int row, int channel);

    // A note with its instrument; volume < 0 leaves the volume column as it is.
    void Play(int row, int channel, int note, int instrument, int volume = -1);
    void Release(int row, int channel) { At(row, channel).note = KeyOffNote; }
    void Effect(int row, int channel, uint8_t effect, uint8_t parameter);
    void Extended(int row, int channel, ExtendedEffect sub, int value) {
        Effect(row, channel, EffectExtended, Nibbles(sub, value));
    }

    XmPattern ToPattern() const;

private:
    int rows_;
    std::vector<XmCell> cells_;
};

}  // namespace qor
