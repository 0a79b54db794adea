#include <algorithm>
#include <cstdint>

#include "player/sequencer/effect_context.h"
#include "player/sequencer/effect_helpers.h"

namespace qor {

namespace {

using VolumeColumnAction = void (*)(Channel&, uint8_t);

int32_t Parameter(uint8_t volumeByte) {
    return volumeByte & 0x0F;
}

void DoNothing(Channel&, uint8_t) {}

// 0x10..0x50; 0x51..0x5F do nothing.
void SetVolume(Channel& channel, uint8_t volumeByte) {
    if (volumeByte > 0x50) return;
    channel.volume = volumeByte - 0x10;
    channel.updateFlags |= UpdateVolume;
}

void SlideVolumeDown(Channel& channel, uint8_t volumeByte) {
    channel.volume = std::max(channel.volume - Parameter(volumeByte), 0);
    channel.updateFlags |= UpdateVolume;
}

void SlideVolumeUp(Channel& channel, uint8_t volumeByte) {
    channel.volume = std::min(channel.volume + Parameter(volumeByte), 64);
    channel.updateFlags |= UpdateVolume;
}

void SetVibratoSpeed(Channel& channel, uint8_t volumeByte) {
    channel.vibratoSpeed = static_cast<uint8_t>(Parameter(volumeByte));
}

void SetVibratoDepth(Channel& channel, uint8_t volumeByte) {
    channel.vibratoDepth = static_cast<uint8_t>(Parameter(volumeByte));
}

void SetPanning(Channel& channel, uint8_t volumeByte) {
    channel.panning = Parameter(volumeByte) * 16;
    channel.updateFlags |= UpdatePanning;
}

// The panning slides have no bound of their own (the voice update clamps the panning it
// hears); like the later ticks' slides they stop at +-2^30, so that no slide can overflow.
void SlidePanning(Channel& channel, int32_t change) {
    channel.panning = UnboundedSlide(channel.panning, change);
    channel.updateFlags |= UpdatePanning;
}

void SlidePanningDown(Channel& channel, uint8_t volumeByte) {
    SlidePanning(channel, -Parameter(volumeByte));
}

void SlidePanningUp(Channel& channel, uint8_t volumeByte) {
    SlidePanning(channel, Parameter(volumeByte));
}

// A speed of 0 keeps the last one; the note is not started again.
void StartTonePortamento(Channel& channel, uint8_t volumeByte) {
    if (Parameter(volumeByte) != 0) {
        channel.portaSpeed = static_cast<uint8_t>(Parameter(volumeByte) * 16);
    }
    channel.portaTargetPeriod = channel.notePeriod;
    channel.updateFlags &= static_cast<uint8_t>(~UpdateTrigger);
}

// One action per high nibble of the volume byte.
constexpr VolumeColumnAction VolumeColumnActions[16] = {
    DoNothing,       SetVolume,        SetVolume,       SetVolume,
    SetVolume,       SetVolume,        SlideVolumeDown, SlideVolumeUp,
    SlideVolumeDown, SlideVolumeUp,    SetVibratoSpeed, SetVibratoDepth,
    SetPanning,      SlidePanningDown, SlidePanningUp,  StartTonePortamento,
};

}  // namespace

void ApplyVolumeColumn(Channel& channel, uint8_t volumeByte) {
    VolumeColumnActions[volumeByte >> 4](channel, volumeByte);
}

}  // namespace qor
