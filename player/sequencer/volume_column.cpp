#include <algorithm>
#include <cstdint>

#include "player/sequencer/effect_helpers.h"

namespace qor {

namespace {

using VolumeColumnAction = void (*)(Channel&, uint8_t, bool cellHasNote);

int32_t Parameter(uint8_t volumeByte) {
    return volumeByte & 0x0F;
}

void DoNothing(Channel&, uint8_t, bool) {}

// 0x10..0x50; 0x51..0x5F do nothing. Setting the volume ends a tremor's mute.
void SetVolume(Channel& channel, uint8_t volumeByte, bool) {
    if (volumeByte > 0x50) return;
    channel.volume = volumeByte - 0x10;
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

// The fine slides act once, on the row's first tick; the plain slides (0x6y, 0x7y) only on
// the later ticks.
void FineSlideVolumeDown(Channel& channel, uint8_t volumeByte, bool) {
    channel.volume = std::max(channel.volume - Parameter(volumeByte), 0);
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

void FineSlideVolumeUp(Channel& channel, uint8_t volumeByte, bool) {
    channel.volume = std::min(channel.volume + Parameter(volumeByte), 64);
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

void SetVibratoSpeed(Channel& channel, uint8_t volumeByte, bool) {
    channel.vibratoSpeed = static_cast<uint8_t>(Parameter(volumeByte));
}

void SetVibratoDepth(Channel& channel, uint8_t volumeByte, bool) {
    channel.vibratoDepth = static_cast<uint8_t>(Parameter(volumeByte));
}

void SetPanning(Channel& channel, uint8_t volumeByte, bool) {
    channel.panning = Parameter(volumeByte) * 16;
    channel.updateFlags |= UpdatePanning;
}

// A speed of 0 keeps the last one; the note is not started again. Only a note in the cell
// names a new target.
void StartTonePortamento(Channel& channel, uint8_t volumeByte, bool cellHasNote) {
    if (Parameter(volumeByte) != 0) {
        channel.portaSpeed = static_cast<uint8_t>(Parameter(volumeByte) * 16);
    }
    if (cellHasNote) channel.portaTargetPeriod = channel.notePeriod;
    channel.updateFlags &= static_cast<uint8_t>(~UpdateTrigger);
}

// One action per high nibble of the volume byte. The volume and panning slides 0x6y, 0x7y,
// 0xDy and 0xEy do nothing on the first tick.
constexpr VolumeColumnAction VolumeColumnActions[16] = {
    DoNothing,           SetVolume,         SetVolume,       SetVolume,
    SetVolume,           SetVolume,         DoNothing,       DoNothing,
    FineSlideVolumeDown, FineSlideVolumeUp, SetVibratoSpeed, SetVibratoDepth,
    SetPanning,          DoNothing,         DoNothing,       StartTonePortamento,
};

}  // namespace

void ApplyVolumeColumn(Channel& channel, uint8_t volumeByte, bool cellHasNote) {
    VolumeColumnActions[volumeByte >> 4](channel, volumeByte, cellHasNote);
}

}  // namespace qor
