/*
 * Prepares the state that the sequencer and the mixer share. A playback start clears it and ties
 * each processed channel to a voice; from then on the channels' voice pointers decide which voices
 * are mixed. The note resets change channel fields only and raise update flags for the voice to
 * follow.
 */
#include "player/sequencer/channel_state.h"

#include <algorithm>

namespace qor {

VoiceSet DrivenVoices(const SequencerState& state) {
    VoiceSet driven;
    // The index is a pointer difference, so each voice pointer must point into this same state's
    // array: a channel on voices + 35 marks slot 35.
    for (const Channel& channel : state.channels)
        if (channel.voice != nullptr)
            driven[static_cast<size_t>(channel.voice - state.voices)] = true;
    return driven;
}

int ProcessedChannelCount(const Module& module) {
    return std::clamp<int>(module.channelCount, 0, ChannelLimit);
}

void ResetChannelNote(Channel& channel, const Sample& sample) {
    channel.volume = sample.volume;
    channel.panning = sample.panning;
    channel.volEnvOutput = 64;
    channel.volEnvPoint = 0;
    channel.volEnvTick = 0;
    channel.volEnvStep = 0;
    channel.volEnvDone = 0;
    channel.panEnvOutput = 32;
    channel.panEnvPoint = 0;
    channel.panEnvTick = 0;
    channel.panEnvStep = 0;
    channel.panEnvDone = 0;
    channel.keyReleased = 0;
    channel.fadeoutVolume = 65536;
    channel.autoVibratoSweep = 0;
    channel.autoVibratoPhase = 0;
    // A waveform nibble of 4 or more lets its wave run on across notes: with waveControl 0x04 the
    // vibrato position stays and the tremolo position restarts.
    if ((channel.waveControl & 0x0F) < 4) channel.vibratoPosition = 0;
    if ((channel.waveControl >> 4) < 4) channel.tremoloPosition = 0;
    channel.tremorCounter = 0;
    channel.tremorMuted = 0;
    channel.updateFlags |= UpdateVolume | UpdatePanning;
}

void RecallSampleVolumeAndPanning(Channel& channel, const Sample& sample) {
    channel.volume = sample.volume;
    channel.panning = sample.panning;
    channel.updateFlags |= UpdateVolume | UpdatePanning;
}

void ResetPlaybackState(Module& module, SequencerState& state) {
    for (int i = 0; i < VoiceCount; ++i) {
        state.voices[i] = Voice{};
        state.voices[i].slot = i;
        state.voices[i].stepInteger = 1;
    }
    // This nulls the voice pointers, so it must precede the linking below; channels past the
    // processed count stay null and DrivenVoices skips them.
    for (Channel& channel : state.channels) channel = Channel{};
    module.nextOrder = -1;
    module.nextRow = -1;
    // With 0 left, MixBlock starts a tick before mixing its first frame.
    module.tickSamplesLeft = 0;
    module.row = 0;
    module.orderPosition = 0;
    module.tick = 0;
    module.patternDelayTicks = 0;
    module.loopBreakRow = 0;
    const int channels = ProcessedChannelCount(module);
    for (int i = 0; i < channels; ++i) state.channels[i].voice = &state.voices[i];
    module.speed = module.defaultTempo;
    module.globalVolume = 64;
    module.globalVolumeSlideMemory = 0;
    SetTempo(module, static_cast<uint32_t>(module.defaultBpm));
}

}  // namespace qor
