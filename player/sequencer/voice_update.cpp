#include "player/sequencer/voice_update.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "player/sequencer/clamped_number.h"
#include "player/sequencer/nearest_integer.h"
#include "player/sequencer/pitch.h"

namespace qor {

namespace {

constexpr int64_t AmigaClock = 14317056;
// The single-precision constant nearest to 8363 / 13.375: linear period 4608 plays 8363 Hz.
constexpr float LinearScale = 625.271f;
constexpr int64_t LinearBasePeriod = 4608;
constexpr int32_t FrequencyFloor = 100;
constexpr int32_t PanningTop = 255;
// 255 x 2^-35: turns the product volume x envelope x fade-out x global volume into 0..128.
constexpr double VolumeScale = 255.0 / 34359738368.0;
// 255 x 2^-21: the same product in weight units, 1/16384 of a unit of the 0..128 volume.
constexpr double WeightVolumeScale = 255.0 / 2097152.0;

int32_t NearestInt32(double value) {
    const double low = std::numeric_limits<int32_t>::min();
    const double high = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(NearestInteger(ClampedNumber(value, low, high)));
}

int32_t PartnerSlot(int32_t slot) {
    return slot < ChannelLimit ? slot + ChannelLimit : slot - ChannelLimit;
}

// Panning 0 is heard only on the left, 255 only on the right; both divisions truncate.
void SetTargets(Voice& voice) {
    voice.leftTarget = static_cast<int32_t>((PanningTop - int64_t{voice.panning}) *
                                            voice.splitVolume / PanningTop);
    voice.rightTarget =
        static_cast<int32_t>(int64_t{voice.splitVolume} * voice.panning / PanningTop);
}

// A still-sounding voice is handed to the partner slot, where it fades out at weight 0, and
// the channel goes on with the copy; an idle voice is reused in place. A tail under way stays
// on the slot where it started: the copy replaces the partner's tail with none.
Voice& FreeVoiceForTrigger(Channel& channel, Voice* pool) {
    Voice& current = *channel.voice;
    const int32_t slot = current.slot;
    if (current.sample == nullptr || slot < 0 || slot >= VoiceCount) return current;
    const int32_t partnerSlot = PartnerSlot(slot);
    Voice& partner = pool[partnerSlot];
    partner = current;
    partner.slot = partnerSlot;
    partner.tailFramesLeft = 0;
    current.volume = 0;
    current.splitVolume = 0;
    current.leftTarget = 0;
    current.rightTarget = 0;
    channel.voice = &partner;
    return partner;
}

// A start offset at or past the end of the sample's loop starts nothing: the new note stays
// silent (the voice idle) while the old one fades out in the partner slot.
void TriggerVoice(Channel& channel, const Sample& sample, Voice* pool) {
    Voice& voice = FreeVoiceForTrigger(channel, pool);
    voice.sample = &sample;
    const uint64_t loopEnd = uint64_t{sample.loopStart} + sample.loopLength;
    if (voice.startOffset != 0 && static_cast<uint32_t>(voice.startOffset) >= loopEnd) {
        voice.sample = nullptr;
        voice.startOffset = 0;
    }
    voice.position = static_cast<uint32_t>(voice.startOffset);
    voice.positionFraction = 0;
    voice.backwards = 0;
    voice.startOffset = 0;
    voice.currentLeft = 0;
    voice.currentRight = 0;
    voice.rampFramesLeft = 0;
}

// The product of the four volume factors, exact in double precision.
double VolumeProduct(const Channel& channel, const Module& module) {
    return (static_cast<double>(channel.volume) + channel.volumeDelta) * channel.volEnvOutput *
           channel.fadeoutVolume * module.globalVolume;
}

// The envelope moves the panning by up to 4 steps per envelope unit at the centre and not at
// all at the extremes.
int32_t VoicePanning(const Channel& channel) {
    const int64_t panning = channel.panning;
    const int64_t reach = (128 - std::abs(panning - 128)) / 32;
    const int64_t moved = panning + reach * (int64_t{channel.panEnvOutput} - 32);
    return static_cast<int32_t>(std::clamp<int64_t>(moved, 0, PanningTop));
}

int32_t LinearFrequency(int64_t pitch) {
    const float octaves = static_cast<float>(pitch) / 64.0f;
    const float frequency = ScaledExp2(octaves) * LinearScale;
    return NearestInt32(frequency);
}

// The frequency depends on the pitch alone, so the channel's last one is reused while the
// pitch stays the same.
int32_t ChannelLinearFrequency(Channel& channel, int64_t pitch) {
    if (channel.linearPitchKnown == 0 || channel.lastLinearPitch != pitch) {
        channel.lastLinearPitch = pitch;
        channel.lastLinearFrequency = LinearFrequency(pitch);
        channel.linearPitchKnown = 1;
    }
    return channel.lastLinearFrequency;
}

// periodSum is never 0 here.
int32_t AmigaFrequency(int64_t periodSum) {
    return static_cast<int32_t>(AmigaClock / periodSum);
}

int32_t ChannelFrequency(Channel& channel, const Module& module) {
    if (module.flags & ModuleLinearFrequencies) {
        return ChannelLinearFrequency(channel,
                                      LinearBasePeriod - channel.period + channel.periodDelta);
    }
    return AmigaFrequency(int64_t{channel.period} + channel.periodDelta);
}

// The 32.32 step per output frame at the module's output rate; the fraction comes from one
// 64-by-32-bit division.
void SetStep(Voice& voice, int32_t frequency, uint32_t outputRate) {
    voice.frequency = frequency;
    const uint32_t rate = static_cast<uint32_t>(std::max(frequency, FrequencyFloor));
    voice.stepInteger = rate / outputRate;
    const uint64_t dividend = (uint64_t{rate % outputRate} << 32) | voice.stepInteger;
    voice.stepFraction = static_cast<uint32_t>(dividend / outputRate);
}

}  // namespace

void UpdateVoice(Channel& channel, const Sample& sample, const Module& module, Voice* pool) {
    if (channel.voice == nullptr) return;
    if (int64_t{channel.period} + channel.periodDelta == 0) {
        channel.updateFlags &= static_cast<uint8_t>(~UpdateFrequency);
    }
    if (channel.updateFlags & UpdateTrigger) TriggerVoice(channel, sample, pool);
    Voice& voice = *channel.voice;
    if (channel.updateFlags & UpdateVolume) {
        // Both are rounded once from the same product: the weight keeps the fine steps of
        // quiet notes that the 0..128 volume rounds away.
        const double product = VolumeProduct(channel, module);
        voice.volume = NearestInt32(product * VolumeScale);
        voice.splitVolume = NearestInt32(product * WeightVolumeScale);
    }
    if (channel.updateFlags & UpdatePanning) voice.panning = VoicePanning(channel);
    if (channel.updateFlags & (UpdateVolume | UpdatePanning)) SetTargets(voice);
    if (channel.updateFlags & UpdateFrequency)
        SetStep(voice, ChannelFrequency(channel, module), module.outputRate);
}

}  // namespace qor
