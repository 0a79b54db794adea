#include "player/sequencer/effect_helpers.h"

#include <algorithm>
#include <cstdint>

namespace qor {

namespace {

constexpr int32_t VolumeTop = 64;

constexpr uint8_t TremorSounding = 0x80;
constexpr uint8_t TremorTicksLeft = 0x7F;

// Positions run through -32..31: one waveform period is 64 positions.
int8_t AdvancePosition(int8_t position, uint8_t speed) {
    int32_t next = position + speed;
    if (next > 31) next -= 64;
    return static_cast<int8_t>(next);
}

// Tremolo waveform 3 is the sine; every other value is the vibrato's own choice.
int TremoloWaveform(uint8_t waveControl) {
    const int waveform = (waveControl >> 4) & 3;
    return waveform == 3 ? 0 : waveform;
}

}  // namespace

void ApplyTonePortamento(Channel& channel) {
    channel.updateFlags |= UpdateFrequency;
    if (channel.portaTargetPeriod == 0) return;
    const int64_t stride = 4 * int64_t{channel.portaSpeed};
    const int64_t period = channel.period;
    const int64_t target = channel.portaTargetPeriod;
    if (period < target) {
        channel.period = static_cast<int32_t>(std::min(period + stride, target));
    } else if (period > target) {
        channel.period = static_cast<int32_t>(std::max(period - stride, target));
    }
}

// The offset is a multiple of 4; it lowers the period while the position is negative.
void ApplyVibrato(Channel& channel) {
    const int32_t magnitude = WaveformMagnitude(channel.waveControl & 3, channel.vibratoPosition);
    const int32_t delta = ((magnitude * channel.vibratoDepth) >> 5) & ~3;
    channel.periodDelta = channel.vibratoPosition < 0 ? delta : -delta;
    channel.updateFlags |= UpdateFrequency;
}

void AdvanceVibratoPosition(Channel& channel) {
    channel.vibratoPosition = AdvancePosition(channel.vibratoPosition, channel.vibratoSpeed);
}

// The offset is cut so that volume plus offset stays within 0..64. A tremolo sets the
// volume offset itself, so it ends a tremor's mute.
void ApplyTremolo(Channel& channel) {
    const int32_t magnitude =
        WaveformMagnitude(TremoloWaveform(channel.waveControl), channel.tremoloPosition);
    int32_t delta = (magnitude * channel.tremoloDepth) >> 6;
    if (channel.tremoloPosition >= 0) {
        if (channel.volume + delta > VolumeTop) delta = VolumeTop - channel.volume;
        channel.volumeDelta = delta;
    } else {
        if (channel.volume - delta < 0) delta = channel.volume;
        channel.volumeDelta = -delta;
    }
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

void AdvanceTremoloPosition(Channel& channel) {
    channel.tremoloPosition = AdvancePosition(channel.tremoloPosition, channel.tremoloSpeed);
}

// The counter holds the phase in bit 7 and the ticks left in it in bits 0..6. When a phase
// has run out the other one starts with the length set now: tremorOn + 1 ticks sounding,
// tremorOff + 1 ticks silent.
void ApplyTremor(Channel& channel) {
    uint8_t sounding = channel.tremorCounter & TremorSounding;
    uint8_t left = channel.tremorCounter & TremorTicksLeft;
    if (left != 0) {
        --left;
    } else if (sounding != 0) {
        sounding = 0;
        left = channel.tremorOff;
    } else {
        sounding = TremorSounding;
        left = channel.tremorOn;
    }
    channel.tremorCounter = sounding | left;
    channel.tremorMuted = sounding != 0 ? 0 : 1;
    channel.updateFlags |= UpdateVolume;
    HoldTremorMute(channel);
}

void HoldTremorMute(Channel& channel) {
    if (channel.tremorMuted == 0) return;
    channel.volumeDelta = -channel.volume;
    channel.updateFlags |= UpdateVolume;
}

// With both nibbles set only the upward slide counts. Whatever the memory, the slide ends a
// tremor's mute.
void ApplyVolumeSlide(Channel& channel) {
    const int32_t up = channel.volumeSlideMemory >> 4;
    const int32_t down = channel.volumeSlideMemory & 0x0F;
    if (up != 0) {
        channel.volume = std::min(channel.volume + up, VolumeTop);
    } else if (down != 0) {
        channel.volume = std::max(channel.volume - down, 0);
    }
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

}  // namespace qor
