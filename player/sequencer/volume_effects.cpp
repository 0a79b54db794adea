// The volume and panning effects, each effect's first-tick handler beside its later-tick
// one. The parameter memories take a value only when it is not 0.
#include "player/sequencer/volume_effects.h"

#include <algorithm>

#include "player/sequencer/waveforms.h"

namespace qor {

namespace {

constexpr int32_t VolumeTop = 64;

constexpr uint8_t TremorSounding = 0x80;
constexpr uint8_t TremorTicksLeft = 0x7F;

// Tremolo waveform 3 is the sine; every other value is the vibrato's own choice.
int TremoloWaveformOf(uint8_t waveControl) {
    const int waveform = (waveControl >> 4) & 3;
    return waveform == 3 ? 0 : waveform;
}

}  // namespace

// The offset applies from the first tick; the position moves on the later ticks only.
void Tremolo(RowChannel& row) {
    RememberNonZero(row.channel.tremoloSpeed, HighNibble(row.cell.parameter));
    RememberNonZero(row.channel.tremoloDepth, LowNibble(row.cell.parameter));
    ApplyTremolo(row.channel);
}

void Tremolo(TickChannel& tick) {
    ApplyTremolo(tick.channel);
    AdvanceTremoloPosition(tick.channel);
}

void SetPanning(RowChannel& row) {
    row.channel.panning = row.cell.parameter;
    row.channel.updateFlags |= UpdatePanning;
}

void VolumeSlide(RowChannel& row) {
    RememberNonZero(row.channel.volumeSlideMemory, row.cell.parameter);
}

void VolumeSlide(TickChannel& tick) {
    ApplyVolumeSlide(tick.channel);
}

// Setting the volume ends a tremor's mute.
void SetVolume(RowChannel& row) {
    row.channel.volume = row.cell.parameter;
    row.channel.tremorMuted = 0;
    row.channel.updateFlags |= UpdateVolume;
}

void GlobalVolume(RowChannel& row) {
    row.module.globalVolume = std::min<int32_t>(row.cell.parameter, 64);
    row.channel.updateFlags |= UpdateVolume;
}

void GlobalVolumeSlide(RowChannel& row) {
    RememberNonZero(row.module.globalVolumeSlideMemory, row.cell.parameter);
}

// Only a raise counts when both nibbles are set. No update bit: voices hear the new global
// volume at their next volume update.
void GlobalVolumeSlide(TickChannel& tick) {
    Module& module = tick.module;
    const uint8_t memory = module.globalVolumeSlideMemory;
    if (HighNibble(memory) != 0) {
        module.globalVolume = std::min(module.globalVolume + HighNibble(memory), 64);
    } else if (LowNibble(memory) != 0) {
        module.globalVolume = std::max(module.globalVolume - LowNibble(memory), 0);
    }
}

void PanningSlide(RowChannel& row) {
    if (row.cell.parameter == 0) return;
    row.channel.panningSlideMemory = row.cell.parameter;
    row.channel.updateFlags |= UpdatePanning;
}

void PanningSlide(TickChannel& tick) {
    Channel& channel = tick.channel;
    const uint8_t memory = channel.panningSlideMemory;
    if (HighNibble(memory) != 0) {
        channel.panning = std::min(channel.panning + HighNibble(memory), 255);
    } else if (LowNibble(memory) != 0) {
        channel.panning = std::max(channel.panning - LowNibble(memory), 0);
    }
    channel.updateFlags |= UpdatePanning;
}

// Only the phase lengths: the tremor counts on the later ticks.
void Tremor(RowChannel& row) {
    if (row.cell.parameter == 0) return;
    row.channel.tremorOn = HighNibble(row.cell.parameter);
    row.channel.tremorOff = LowNibble(row.cell.parameter);
}

void Tremor(TickChannel& tick) {
    ApplyTremor(tick.channel);
}

void TremoloWaveform(RowChannel& row, uint8_t y) {
    row.channel.waveControl = static_cast<uint8_t>((row.channel.waveControl & 0x0F) | (y << 4));
}

void SetCoarsePanning(RowChannel& row, uint8_t y) {
    row.channel.panning = y * 16;
    row.channel.updateFlags |= UpdatePanning;
}

// The fine volume slides keep a memory each; as volume commands they end a tremor's mute.
void FineVolumeUp(RowChannel& row, uint8_t y) {
    Channel& channel = row.channel;
    RememberNonZero(channel.fineVolumeSlideMemory, y);
    channel.volume = std::min(channel.volume + channel.fineVolumeSlideMemory, 64);
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

void FineVolumeDown(RowChannel& row, uint8_t y) {
    Channel& channel = row.channel;
    RememberNonZero(channel.fineVolumeDownMemory, y);
    channel.volume = std::max(channel.volume - channel.fineVolumeDownMemory, 0);
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume;
}

// The offset is cut so that volume plus offset stays within 0..64. A tremolo sets the
// volume offset itself, so it ends a tremor's mute.
void ApplyTremolo(Channel& channel) {
    const int32_t magnitude =
        WaveformMagnitude(TremoloWaveformOf(channel.waveControl), channel.tremoloPosition);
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
    channel.tremoloPosition = AdvanceWavePosition(channel.tremoloPosition, channel.tremoloSpeed);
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
