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

// A chunk's first gain is a weight c times the single-precision 1/255, a single-precision
// number: 0, or at least 2^-8 with its last unit at least 2^-31. A step is a weight
// difference times the single-precision 1/32640, also single precision: 0, or at least
// 2^-15 with its last unit at least 2^-38. So every sum of the first gain and steps is a
// multiple of 2^-38, and a double holds it exactly while its magnitude is below 2^15. With
// weights of at most 2^20 the first gain is below 2^12, and with steps below 2^6 every sum
// within 128 steps stays below 2^14: each addition is exact.
bool RampStepsAreExact(const Voice& voice, uint32_t frames) {
    constexpr int32_t WeightLimit = 1 << 20;
    const auto small = [](int32_t weight) {
        return weight >= -WeightLimit && weight <= WeightLimit;
    };
    // What a planned step is: 0, or between 2^-15 and 2^6 in magnitude.
    const auto planned = [](float step) {
        return step == 0.0f || (std::fabs(step) >= 0x1p-15f && std::fabs(step) < 64.0f);
    };
    return frames <= static_cast<uint32_t>(RampLength) && small(voice.currentLeft) &&
           small(voice.currentRight) && planned(voice.rampLeftStep) && planned(voice.rampRightStep);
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
