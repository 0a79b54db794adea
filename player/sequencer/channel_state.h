// Playing state of the pattern columns (channels) and of the mixer voices, two voice slots
// per channel.
#pragma once

#include <cstdint>

#include "player/mixer/voice.h"
#include "player/module/module.h"

namespace qor {

constexpr int ChannelLimit = 32;

// What UpdateVoice carries into the voice at the end of a tick.
constexpr uint8_t UpdateFrequency = 0x01;
constexpr uint8_t UpdateVolume = 0x02;
constexpr uint8_t UpdatePanning = 0x04;
constexpr uint8_t UpdateTrigger = 0x08;

// The playing state of one pattern column. Periods are linear (64 per semitone, 7680 for
// note 0, larger is lower) or Amiga periods, by the module's frequency mode. A memory keeps
// an effect's last non-zero parameter for the cells that give 0.
struct Channel {
    // The note playing, 0-based (the cell's note - 1); picks the sample by the sample map.
    uint8_t note;
    // The Update bits of this tick, for UpdateVoice; cleared as each tick starts.
    uint8_t updateFlags;
    // The voice driven now: slot k at first, then k + 32 and back as notes follow notes.
    Voice* voice;
    // The period played, without this tick's offset.
    int32_t period;
    // The channel volume, 0..64 (Cxx may set up to 255).
    int32_t volume;
    // The channel panning, 0..255 with 128 the centre; the volume column's slides may take
    // it past either end, UpdateVoice bounds what the voice gets.
    int32_t panning;
    // This tick's volume offset (tremolo, tremor).
    int32_t volumeDelta;
    // This tick's period offset (vibrato, arpeggio, auto-vibrato).
    int32_t periodDelta;
    // Volume envelope: the position, in ticks.
    int32_t volEnvTick;
    // Volume envelope: the index of the point being approached.
    int32_t volEnvPoint;
    // Volume envelope: the value, 16.16 fixed point.
    int32_t volEnvValue;
    // Volume envelope: the output, 0..64.
    int32_t volEnvOutput;
    // Volume envelope: the change per tick, 16.16 fixed point.
    int32_t volEnvStep;
    // Volume envelope: 1 once it has reached its last point.
    uint8_t volEnvDone;
    // Panning envelope: the position, in ticks.
    int32_t panEnvTick;
    // Panning envelope: the index of the point being approached.
    int32_t panEnvPoint;
    // Panning envelope: the value, 16.16 fixed point.
    int32_t panEnvValue;
    // Panning envelope: the output, 0..64 with 32 the centre.
    int32_t panEnvOutput;
    // Panning envelope: the change per tick, 16.16 fixed point.
    int32_t panEnvStep;
    // Panning envelope: 1 once it has reached its last point.
    uint8_t panEnvDone;
    // The fade-out level after a key-off, 65536 (full) down to 0.
    int32_t fadeoutVolume;
    // Auto-vibrato: the wave's phase, 0..255.
    int32_t autoVibratoPhase;
    // Auto-vibrato: ticks since the instrument reset, up to the instrument's sweep.
    int32_t autoVibratoSweep;
    // 1 once a key-off has been seen since the last instrument reset.
    uint8_t keyReleased;
    // The instrument, 0-based (the cell's instrument - 1).
    uint8_t instrumentIndex;
    // The note plus the sample's relative note, 0-based, modulo 256.
    uint8_t realNote;
    // The period of the last note read: where a tone portamento named by it slides to.
    int32_t notePeriod;
    // The effect code of the row last read, 0..255.
    uint8_t lastEffect;
    // 9xx: the offset in units of 256 frames, 0..255.
    int32_t sampleOffsetMemory;
    // 2xx: the memory.
    uint8_t portaDownMemory;
    // 1xx: the memory.
    uint8_t portaUpMemory;
    // X2y: the memory, 0..15.
    uint8_t extraFineDownMemory;
    // X1y: the memory, 0..15.
    uint8_t extraFineUpMemory;
    // Axy, shared with 5xy and 6xy: the memory.
    uint8_t volumeSlideMemory;
    // Pxy: the memory.
    uint8_t panningSlideMemory;
    // Rxy: the volume action x, 0..15.
    uint8_t retrigVolumeAction;
    // Rxy: the interval y in ticks, 0..15.
    uint8_t retrigInterval;
    // Tone portamento: the period to slide to.
    int32_t portaTargetPeriod;
    // Tone portamento: periods per tick (3xx, or 16 x y from the volume column).
    uint8_t portaSpeed;
    // Vibrato: the wave position, -32..31.
    int8_t vibratoPosition;
    // Vibrato: the position's advance per tick, 0..15.
    uint8_t vibratoSpeed;
    // Vibrato: the depth, 0..15.
    uint8_t vibratoDepth;
    // Tremolo: the wave position, -32..31.
    int8_t tremoloPosition;
    // Tremolo: the position's advance per tick, 0..15.
    uint8_t tremoloSpeed;
    // Tremolo: the depth, 0..15.
    uint8_t tremoloDepth;
    // Tremor: bit 7 the phase (1 = sounding), bits 0..6 the ticks left in the phase after
    // the current one. The phases last tremorOn + 1 and tremorOff + 1 ticks (Txy: x and y).
    uint8_t tremorCounter;
    // Tremor: x of Txy, 0..15.
    uint8_t tremorOn;
    // Tremor: y of Txy, 0..15.
    uint8_t tremorOff;
    // E6y: the row the loop goes back to.
    int32_t patternLoopRow;
    // E6y: the passes left, 0..15; 0 when no loop is under way.
    int32_t patternLoopCount;
    // Low nibble: the vibrato waveform (E4y); high nibble: the tremolo waveform (E7y).
    uint8_t waveControl;
    // EAy: the memory; EBy keeps its own.
    uint8_t fineVolumeSlideMemory;
    // E1y: the memory, 0..15.
    uint8_t finePortaUpMemory;
    // E2y: the memory, 0..15.
    uint8_t finePortaDownMemory;
    // The last linear pitch turned into a frequency, and that frequency, while
    // linearPitchKnown is 1: auto-vibrato asks for the frequency on every tick, mostly of
    // the same pitch.
    int64_t lastLinearPitch;
    // The frequency of lastLinearPitch, in Hz.
    int32_t lastLinearFrequency;
    // 1 while lastLinearPitch and lastLinearFrequency hold a pair, else 0.
    uint8_t linearPitchKnown;
    // Rxy: ticks counted since the last retrigger; runs on across rows, restarts with an
    // instrument (not one beside a key-off) or a delayed note.
    uint8_t retrigCounter;
    // 1 while a tremor's silent phase holds the channel muted: every tick silences it until
    // a volume command, a tremolo or an instrument reset sets it back to 0.
    uint8_t tremorMuted;
    // EBy: the memory, 0..15.
    uint8_t fineVolumeDownMemory;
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

// The voices the channels drive now.
VoiceSet DrivenVoices(const SequencerState& state);

// The number of channels the sequencer processes: the module's count, at most 32.
int ProcessedChannelCount(const Module& module);

// Restarts the channel's instrument state for a cell that names an instrument.
void ResetChannelNote(Channel& channel, const Sample& sample);

// An instrument beside a key-off note: the sample's volume and panning come back, while the
// envelopes, the fade-out, the auto-vibrato, the waveforms and the tremor run on.
void RecallSampleVolumeAndPanning(Channel& channel, const Sample& sample);

// The state of a playback start: voices zeroed with slot = index and a step of 1.0,
// channels zeroed, channel i on voice i, play position at order 0 row 0, speed and tempo
// from the module's defaults, global volume 64 and no global volume slide remembered.
void ResetPlaybackState(Module& module, SequencerState& state);

}  // namespace qor
