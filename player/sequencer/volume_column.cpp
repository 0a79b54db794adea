// The volume column: what each high nibble of the byte does on a row's first tick and on
// the later ticks, side by side. The volume and panning slides act on the later ticks only,
// the fine slides once on the first.
#include "player/sequencer/volume_column.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "player/sequencer/pitch_effects.h"

namespace qor {

namespace {

using FirstTickAction = void (*)(Channel&, uint8_t volumeByte, bool cellHasNote);
using LaterTickAction = void (*)(Channel&, uint8_t y);

int32_t Parameter(uint8_t volumeByte) {
    return volumeByte & 0x0F;
}

// 0x10..0x50; 0x51..0x5F do nothing. Setting the volume ends a tremor's mute.
void SetVolume(Channel& channel, uint8_t volumeByte, bool) {
    if (volumeByte > 0x50) return;
    channel.volume = volumeByte - 0x10;
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

// The volume slides run on every tick but the first and end a tremor's mute.
void SlideVolumeDown(Channel& channel, uint8_t y) {
    channel.volume = std::max(channel.volume - y, 0);
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

void SlideVolumeUp(Channel& channel, uint8_t y) {
    channel.volume = std::min(channel.volume + y, 64);
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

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

void VibratoStep(Channel& channel, uint8_t y) {
    channel.vibratoDepth = y;
    ApplyVibrato(channel);
    AdvanceVibratoPosition(channel);
}

void SetPanning(Channel& channel, uint8_t volumeByte, bool) {
    channel.panning = Parameter(volumeByte) * 16;
    channel.updateFlags |= UpdatePanning;
}

void SlidePanningDown(Channel& channel, uint8_t y) {
    channel.panning = UnboundedSlide(channel.panning, -y);
    channel.updateFlags |= UpdatePanning;
}

void SlidePanningUp(Channel& channel, uint8_t y) {
    channel.panning = UnboundedSlide(channel.panning, y);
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

void TonePortamentoStep(Channel& channel, uint8_t) {
    ApplyTonePortamento(channel);
}

struct VolumeColumnEntry {
    uint8_t code;               // the high nibble
    FirstTickAction firstTick;  // null: nothing on the row's first tick
    LaterTickAction laterTick;  // null: nothing on the later ticks
};

constexpr VolumeColumnEntry VolumeColumn[] = {
    {0x0, nullptr, nullptr},
    {0x1, SetVolume, nullptr},
    {0x2, SetVolume, nullptr},
    {0x3, SetVolume, nullptr},
    {0x4, SetVolume, nullptr},
    {0x5, SetVolume, nullptr},
    {0x6, nullptr, SlideVolumeDown},
    {0x7, nullptr, SlideVolumeUp},
    {0x8, FineSlideVolumeDown, nullptr},
    {0x9, FineSlideVolumeUp, nullptr},
    {0xA, SetVibratoSpeed, nullptr},
    {0xB, SetVibratoDepth, VibratoStep},
    {0xC, SetPanning, nullptr},
    {0xD, nullptr, SlidePanningDown},
    {0xE, nullptr, SlidePanningUp},
    {0xF, StartTonePortamento, TonePortamentoStep},
};
static_assert(std::size(VolumeColumn) == 16 && InCodeOrder(VolumeColumn));

}  // namespace

void ApplyVolumeColumn(Channel& channel, uint8_t volumeByte, bool cellHasNote) {
    const FirstTickAction action = VolumeColumn[HighNibble(volumeByte)].firstTick;
    if (action != nullptr) action(channel, volumeByte, cellHasNote);
}

void ApplyTickVolumeColumn(TickChannel& tick) {
    const uint8_t volume = tick.cell.volume;
    const LaterTickAction action = VolumeColumn[HighNibble(volume)].laterTick;
    if (action != nullptr) action(tick.channel, LowNibble(volume));
}

}  // namespace qor
