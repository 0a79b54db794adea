#include "player/mixer/mixer.h"

#include <cstddef>

#include "player/mixer/chunk_frames.h"
#include "player/mixer/forward_loop_run.h"
#include "player/mixer/loop_boundary.h"
#include "player/mixer/voice_ramp.h"
#include "player/mixer/voice_tail.h"

namespace qor {

namespace {

// At a boundary: a sample that ends with frames leaves a tail, mixed at once over the frames
// left. A sample without frames leaves none, and the slot's tail under way, already mixed
// over this call's first frames, is not mixed over them again.
void HandleBoundaryAndMixNewTail(Voice& voice, float* destination, uint32_t remaining) {
    if (HandleBoundary(voice) && remaining != 0) MixTail(voice, destination, remaining);
}

// A voice at weight 0 on both sides with no ramp adds nothing for the rest of the call: only
// its position moves on, chunk by chunk up to each loop boundary, as mixing would move it.
// Nothing it does within the call changes its weights, so the ramp needs no planning again
// (and a tail it leaves is at weight 0 too).
void AdvanceSilentVoice(Voice& voice, float* destination, uint32_t remaining) {
    while (voice.sample != nullptr) {
        const uint64_t toBoundary = FramesToBoundary(voice, remaining);
        if (toBoundary > remaining) {
            AdvanceSilentChunk(voice, remaining);
            return;
        }
        const uint32_t frames = static_cast<uint32_t>(toBoundary);
        AdvanceSilentChunk(voice, frames);
        destination += 2 * static_cast<size_t>(frames);
        remaining -= frames;
        HandleBoundaryAndMixNewTail(voice, destination, remaining);
        if (remaining == 0) return;
    }
}

// Mixes one voice in chunks: each ends at the loop boundary, at the end of a ramp, or at
// the end of the call.
void MixVoice(Voice& voice, const FrameKernels& kernels, float* destination, uint32_t frameCount) {
    uint32_t remaining = frameCount;
    while (voice.sample != nullptr) {
        const int32_t rampFrames = PlanRamp(voice);
        const bool silent = voice.leftTarget == 0 && voice.rightTarget == 0;
        if (rampFrames == 0 && PlaysInsideForwardLoop(voice)) {
            if (silent)
                AdvanceSilentForwardLoop(voice, remaining);
            else
                MixSteadyForwardLoop(voice, kernels, destination, remaining);
            return;
        }
        if (rampFrames == 0 && silent) {
            AdvanceSilentVoice(voice, destination, remaining);
            return;
        }
        const uint64_t toBoundary = FramesToBoundary(voice, remaining);
        const bool atBoundary = toBoundary <= remaining;
        const uint32_t planned = atBoundary ? static_cast<uint32_t>(toBoundary) : remaining;
        uint32_t frames = planned;
        if (rampFrames > 0 && frames > static_cast<uint32_t>(rampFrames))
            frames = static_cast<uint32_t>(rampFrames);
        if (rampFrames != 0)
            MixRampChunk(voice, kernels, destination, frames);
        else
            MixSteadyChunk(voice, kernels, destination, frames);
        destination += 2 * static_cast<size_t>(frames);
        remaining -= frames;
        if (frames < planned) continue;  // the ramp ended first: go on without the boundary
        if (!atBoundary) return;
        HandleBoundaryAndMixNewTail(voice, destination, remaining);
        if (remaining == 0) return;
    }
}

// A slot's tail under way comes first, over the call's first frames, then its voice (which
// may be sounding again with a new note).
void MixSlot(Voice& voice, const FrameKernels& kernels, float* destination, uint32_t frameCount) {
    if (voice.tailFramesLeft != 0) MixTail(voice, destination, frameCount);
    MixVoice(voice, kernels, destination, frameCount);
}

// A voice that has faded out completely: weights and targets 0, no ramp under way, and no
// tail under way on its slot. A tail under way keeps it mixed: the voice's own end there
// would replace the tail with one at weight 0.
bool IsSilent(const Voice& voice) {
    return voice.leftTarget == 0 && voice.rightTarget == 0 && voice.currentLeft == 0 &&
           voice.currentRight == 0 && voice.rampFramesLeft == 0 && voice.tailFramesLeft == 0;
}

}  // namespace

void MixVoicesWith(const FrameKernels& kernels, Voice* pool, float* destination,
                   uint32_t frameCount) {
    for (int slot = 0; slot < VoiceCount; ++slot)
        MixSlot(pool[slot], kernels, destination, frameCount);
}

void MixVoices(Voice* pool, float* destination, uint32_t frameCount) {
    MixVoicesWith(SelectedKernels(), pool, destination, frameCount);
}

void MixDrivenVoicesWith(const FrameKernels& kernels, Voice* pool, const VoiceSet& driven,
                         float* destination, uint32_t frameCount) {
    for (int slot = 0; slot < VoiceCount; ++slot) {
        Voice& voice = pool[slot];
        // An idle voice has at most its slot's tail to mix, driven or not.
        if (voice.sample == nullptr) {
            if (voice.tailFramesLeft != 0) MixTail(voice, destination, frameCount);
            continue;
        }
        if (!driven[static_cast<size_t>(slot)] && IsSilent(voice)) continue;
        MixSlot(voice, kernels, destination, frameCount);
    }
}

void MixDrivenVoices(Voice* pool, const VoiceSet& driven, float* destination, uint32_t frameCount) {
    MixDrivenVoicesWith(SelectedKernels(), pool, driven, destination, frameCount);
}

}  // namespace qor
