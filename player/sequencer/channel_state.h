// Playing state of the pattern columns (channels) and of the mixer voices, two voice slots
// per channel.
#pragma once

#include <cstdint>

#include "player/module/module.h"

namespace qor {

constexpr int ChannelLimit = 32;
constexpr int VoiceCount = 64;

// What UpdateVoice carries into the voice at the end of a tick.
constexpr uint8_t UpdateFrequency = 0x01;
constexpr uint8_t UpdateVolume = 0x02;
constexpr uint8_t UpdatePanning = 0x04;
constexpr uint8_t UpdateTrigger = 0x08;

struct Voice {
    int32_t slot;
    int32_t volume;
    int32_t frequency;
    int32_t splitVolume;
    int32_t panning;
    int32_t startOffset;
    const Sample* sample;  // null: idle
    int32_t leftTarget;
    int32_t rightTarget;
    uint32_t position;
    uint32_t positionFraction;
    uint32_t stepFraction;
    uint32_t stepInteger;
    int32_t backwards;
    int32_t rampLeftTarget;
    int32_t rampRightTarget;
    int32_t currentLeft;
    int32_t currentRight;
    float rampLeftStep;
    float rampRightStep;
    int32_t rampFramesLeft;
};

struct Channel {
    uint8_t note;
    uint8_t updateFlags;
    Voice* voice;
    int32_t period;
    int32_t volume;
    int32_t panning;
    int32_t volumeDelta;
    int32_t periodDelta;
    int32_t volEnvTick;
    int32_t volEnvPoint;
    int32_t volEnvValue;
    int32_t volEnvOutput;
    int32_t volEnvStep;
    uint8_t volEnvDone;
    int32_t panEnvTick;
    int32_t panEnvPoint;
    int32_t panEnvValue;
    int32_t panEnvOutput;
    int32_t panEnvStep;
    uint8_t panEnvDone;
    int32_t fadeoutVolume;
    int32_t autoVibratoPhase;
    int32_t autoVibratoSweep;
    uint8_t keyReleased;
    uint8_t instrumentIndex;
    uint8_t realNote;
    int32_t notePeriod;
    uint8_t lastEffect;
    int32_t sampleOffsetMemory;
    uint8_t portaDownMemory;
    uint8_t portaUpMemory;
    uint8_t extraFineDownMemory;
    uint8_t extraFineUpMemory;
    uint8_t volumeSlideMemory;
    uint8_t panningSlideMemory;
    uint8_t retrigVolumeAction;
    uint8_t retrigInterval;
    int32_t portaTargetPeriod;
    uint8_t portaSpeed;
    int8_t vibratoPosition;
    uint8_t vibratoSpeed;
    uint8_t vibratoDepth;
    int8_t tremoloPosition;
    uint8_t tremoloSpeed;
    uint8_t tremoloDepth;
    // Tremor: bit 7 the phase (1 = sounding), bits 0..6 the ticks left in the phase after
    // the current one. The phases last tremorOn + 1 and tremorOff + 1 ticks (Txy: x and y).
    uint8_t tremorCounter;
    uint8_t tremorOn;
    uint8_t tremorOff;
    int32_t patternLoopRow;
    int32_t patternLoopCount;
    uint8_t waveControl;
    uint8_t fineVolumeSlideMemory;  // EAy; EBy keeps its own
    uint8_t finePortaUpMemory;
    uint8_t finePortaDownMemory;
    // The last linear pitch turned into a frequency, and that frequency, while
    // linearPitchKnown is 1: auto-vibrato asks for the frequency on every tick, mostly of
    // the same pitch.
    int64_t lastLinearPitch;
    int32_t lastLinearFrequency;
    uint8_t linearPitchKnown;
    // Rxy: ticks counted since the last retrigger; runs on across rows, restarts with a note
    // or an instrument.
    uint8_t retrigCounter;
    // 1 while a tremor's silent phase holds the channel muted: every tick silences it until
    // a volume command, a tremolo or an instrument reset sets it back to 0.
    uint8_t tremorMuted;
    uint8_t fineVolumeDownMemory;  // EBy
    // The finetune of the note playing (-128..127): the sample's, taken at each note, or
    // that of an E5y beside the note.
    int32_t finetune;
};

// The channel table and the voice pool of one player. Channel k starts on voice k; its
// partner slot is k + 32.
struct SequencerState {
    Channel channels[ChannelLimit];
    Voice voices[VoiceCount];
};

// The number of channels the sequencer processes: the module's count, at most 32.
int ProcessedChannelCount(const Module& module);

// Restarts the channel's instrument state for a cell that names an instrument.
void ResetChannelNote(Channel& channel, const Sample& sample);

// The state of a playback start: voices zeroed with slot = index and a step of 1.0,
// channels zeroed, channel i on voice i, play position at order 0 row 0, speed and tempo
// from the module's defaults, global volume 64.
void ResetPlaybackState(Module& module, SequencerState& state);

}  // namespace qor
