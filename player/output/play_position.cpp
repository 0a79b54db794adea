/*
 * Reads where playback stands and counts busy voices, changing nothing.
 */
#include "player/output/play_position.h"

namespace qor {

PlayPosition NextFramePosition(const Module& module) {
    if (module.tickSamplesLeft != 0 || module.tick != 0) {
        return {module.orderPosition, module.row};
    }
    // A negative nextOrder or nextRow means no move is pending, so the current value stands.
    return {module.nextOrder >= 0 ? module.nextOrder : module.orderPosition,
            module.nextRow >= 0 ? module.nextRow : module.row};
}

int SoundingVoices(const SequencerState& state) {
    int sounding = 0;
    for (const Voice& voice : state.voices) sounding += voice.sample != nullptr;
    return sounding;
}

}  // namespace qor
