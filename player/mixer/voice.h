// The voices the mixer plays: each plays one sample at a 32.32 fixed-point step, with left
// and right weights that it reaches by 128-frame ramps. The sequencer drives them.
#pragma once

#include <bitset>
#include <cstdint>

#include "player/module/module.h"

namespace qor {

constexpr int VoiceCount = 64;

// One mixer voice. The play position and the step are unsigned 32.32 fixed-point numbers,
// kept as two halves each (the position integer part first, the step fraction first). The
// weights are integers in units of 1/16384 of volume x panning / 255: 0..2,088,960 at
// volumes up to 64 and never above 8,323,200, so each is exact as a float. A weight of
// 255 x 16384 = 4,177,920 is a gain of 1 on the 16-bit sample values.
struct Voice {
    // This record's index in the pool, 0..63.
    int32_t slot;
    // The volume last computed by UpdateVoice, 0..128 at channel volumes up to 64; nothing
    // in the player reads it (tests do).
    int32_t volume;
    // The playback rate last computed, in Hz, before the 100 Hz floor; nothing in the player
    // reads it (tests do).
    int32_t frequency;
    // The same volume in weight units (1/16384 of volume's), rounded once from the same
    // product: the value the weights are split from (and the one traces show).
    int32_t splitVolume;
    // The final panning, 0..255 after the panning envelope: 0 left only, 255 right only.
    int32_t panning;
    // The frame the next trigger starts the sample at (9xx); the trigger clears it.
    int32_t startOffset;
    // The sample being played, owned by the module; null while the voice is idle.
    const Sample* sample;
    // The left weight to reach: splitVolume x (255 - panning) / 255.
    int32_t leftTarget;
    // The right weight to reach: splitVolume x panning / 255.
    int32_t rightTarget;
    // The play position's integer part, in sample frames.
    uint32_t position;
    // The play position's fraction, in 2^-32 frames.
    uint32_t positionFraction;
    // The step per output frame: its fraction, in 2^-32 frames.
    uint32_t stepFraction;
    // The step per output frame: its integer part, in frames.
    uint32_t stepInteger;
    // 1 while a ping-pong loop plays backwards, else 0.
    int32_t backwards;
    // leftTarget as it stood when the ramp under way was planned.
    int32_t rampLeftTarget;
    // rightTarget as it stood when the ramp under way was planned.
    int32_t rampRightTarget;
    // The left weight applied now, in leftTarget's units; moves to it along a ramp.
    int32_t currentLeft;
    // The right weight applied now, in rightTarget's units.
    int32_t currentRight;
    // During a ramp, the left gain's change per frame: (target - current) / (4,177,920 x 128).
    float rampLeftStep;
    // During a ramp, the right gain's change per frame.
    float rampRightStep;
    // Frames left in the ramp under way, 128 down to 1; 0 when none is.
    int32_t rampFramesLeft;
    // The last frame of the sample that ended without a loop: its value fades out over 128
    // frames from the gains in force at the end, so that the end does not click.
    int32_t tailValue;
    // The left gain in force when the sample ended.
    float tailLeft;
    // The right gain in force when the sample ended.
    float tailRight;
    // Frames left of the tail, 128 down to 1; 0 when no tail is under way. A tail stays on
    // its slot: a voice copied onto another slot does not take it along.
    int32_t tailFramesLeft;
};

// A set of voices of a pool, by slot.
using VoiceSet = std::bitset<VoiceCount>;

}  // namespace qor
