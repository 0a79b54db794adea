// The 128-frame ramps that turn every change of a voice's weights into a linear fade.
#pragma once

#include <cstdint>

#include "player/mixer/voice.h"

namespace qor {

constexpr int32_t RampLength = 128;
// Weight to gain: a weight of 255 x 16384 is a gain of 1.
constexpr float WeightScale = 1.0f / 4177920.0f;
// Weight difference to gain per frame: WeightScale / 128.
constexpr float RampStepScale = 1.0f / 534773760.0f;
// The largest weight a voice can have: a volume of 255 at full envelope, fade-out and global
// volume, all on one side.
constexpr int32_t WeightLimit = 8323200;

// Continues the ramp under way when the targets are those it was planned for; otherwise
// plans a new one from the current weights (none when they equal the targets). Returns the
// ramp's frames left, 0 for no ramp.
int32_t PlanRamp(Voice& voice);

// Whether, for a chunk of frames frames of the voice's ramp, every addition of a step to
// a gain is exact, so that the gain after k steps is exactly the first gain + k * step.
bool RampStepsAreExact(const Voice& voice, uint32_t frames);

// After a chunk of frames (at least 1) mixed with a ramp whose gains ended at leftGain and
// rightGain: the current weights follow the gains, and when the ramp is over they become
// exactly the targets.
void FinishRampChunk(Voice& voice, double leftGain, double rightGain, uint32_t frames);

}  // namespace qor
