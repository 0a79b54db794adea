#include "player/mixer/voice_ramp.h"

#include <cmath>

namespace qor {

namespace {

float RampStep(int32_t target, int32_t current) {
    return target == current ? 0.0f : static_cast<float>(target - current) * RampStepScale;
}

int32_t WeightOf(double gain) {
    return static_cast<int32_t>(std::nearbyint(gain / static_cast<double>(WeightScale)));
}

}  // namespace

int32_t PlanRamp(Voice& voice) {
    if (voice.rampFramesLeft != 0 && voice.leftTarget == voice.rampLeftTarget &&
        voice.rightTarget == voice.rampRightTarget)
        return voice.rampFramesLeft;
    voice.rampLeftTarget = voice.leftTarget;
    voice.rampRightTarget = voice.rightTarget;
    voice.rampLeftStep = RampStep(voice.leftTarget, voice.currentLeft);
    voice.rampRightStep = RampStep(voice.rightTarget, voice.currentRight);
    const bool changes =
        voice.leftTarget != voice.currentLeft || voice.rightTarget != voice.currentRight;
    voice.rampFramesLeft = changes ? RampLength : 0;
    return voice.rampFramesLeft;
}

void FinishRampChunk(Voice& voice, double leftGain, double rightGain, uint32_t frames) {
    voice.currentLeft = WeightOf(leftGain);
    voice.currentRight = WeightOf(rightGain);
    voice.rampFramesLeft -= static_cast<int32_t>(frames);
    if (voice.rampFramesLeft != 0) return;
    voice.rampLeftStep = 0.0f;
    voice.rampRightStep = 0.0f;
    voice.currentLeft = voice.leftTarget;
    voice.currentRight = voice.rightTarget;
}

}  // namespace qor
