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

// A chunk's first gain is a weight c times the single-precision 1/4,177,920, a
// single-precision number: 0, or at least 2^-22 with its last unit at least 2^-45. A step is
// a weight difference times the single-precision 1/534,773,760, also single precision: 0, or
// at least 2^-29 with its last unit at least 2^-52. So every sum of the first gain and steps
// is a multiple of 2^-52, and a double holds it exactly while its magnitude is below 2. The
// gains after k steps lie on a line, between the first gain (below 2 for weights up to the
// limit) and the gain after the chunk's last step; when that one is below 2 too (a rounded
// sum of 2 or more would be the sign of a true sum of 2 or more), each addition is exact.
bool RampStepsAreExact(const Voice& voice, uint32_t frames) {
    const auto small = [](int32_t weight) {
        return weight >= -WeightLimit && weight <= WeightLimit;
    };
    // What a planned step is: 0, or between 2^-29 and 2^-6 in magnitude.
    const auto planned = [](float step) {
        return step == 0.0f || (std::fabs(step) >= 0x1p-29f && std::fabs(step) < 0x1p-6f);
    };
    // The gain after the chunk's last step stays below 2 in magnitude.
    const auto endsInside = [frames](int32_t weight, float step) {
        const double first = static_cast<float>(weight) * WeightScale;
        return std::fabs(first + static_cast<double>(frames) * step) < 2.0;
    };
    return frames <= static_cast<uint32_t>(RampLength) && small(voice.currentLeft) &&
           small(voice.currentRight) && planned(voice.rampLeftStep) &&
           planned(voice.rampRightStep) && endsInside(voice.currentLeft, voice.rampLeftStep) &&
           endsInside(voice.currentRight, voice.rampRightStep);
}

void FinishRampChunk(Voice& voice, double leftGain, double rightGain, uint32_t frames) {
    voice.rampFramesLeft -= static_cast<int32_t>(frames);
    if (voice.rampFramesLeft != 0) {
        voice.currentLeft = WeightOf(leftGain);
        voice.currentRight = WeightOf(rightGain);
        return;
    }
    voice.rampLeftStep = 0.0f;
    voice.rampRightStep = 0.0f;
    voice.currentLeft = voice.leftTarget;
    voice.currentRight = voice.rightTarget;
}

}  // namespace qor
