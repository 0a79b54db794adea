#include "player/mixer/voice_tail.h"

#include <algorithm>

#include "player/mixer/frame_interpolation.h"
#include "player/mixer/voice_ramp.h"

namespace qor {

// The gains in force are the ramp's while one is under way, the targets' otherwise.
bool StartTail(Voice& voice, const Sample& sample) {
    if (sample.length == 0 || sample.data == nullptr) return false;
    const bool ramping = voice.rampFramesLeft != 0;
    voice.tailValue = sample.data[sample.length - 1];
    voice.tailLeft =
        static_cast<float>(ramping ? voice.currentLeft : voice.leftTarget) * WeightScale;
    voice.tailRight =
        static_cast<float>(ramping ? voice.currentRight : voice.rightTarget) * WeightScale;
    voice.tailFramesLeft = TailLength;
    return true;
}

// Each product is exact in double precision: a 24-bit gain times a 7-bit factor times a power
// of two, then times a 16-bit value. A tail at gain 0 on both sides adds exactly nothing and
// is only counted off.
void MixTail(Voice& voice, float* destination, uint32_t frames) {
    const uint32_t count =
        std::min(frames, static_cast<uint32_t>(std::max(voice.tailFramesLeft, 0)));
    if (voice.tailLeft != 0.0f || voice.tailRight != 0.0f) {
        const double value = voice.tailValue;
        for (uint32_t i = 0; i < count; ++i) {
            const int32_t k = TailLength - voice.tailFramesLeft + static_cast<int32_t>(i);
            const double fade = static_cast<double>(TailLength - 1 - k) * 0x1p-7;
            AddFrame(destination + 2 * i, value * (voice.tailLeft * fade),
                     value * (voice.tailRight * fade));
        }
    }
    voice.tailFramesLeft -= static_cast<int32_t>(count);
}

}  // namespace qor
