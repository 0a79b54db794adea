// The module as the render plays it, through the engine library's public calls on the handle
// xmrender loaded and checked (loaded once): at the output's rate, with the channels asked
// for muted, from the start asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "qorxm.h"
#include "tools/common/song_loading.h"

namespace qor {

class SongSource {
public:
    // Plays the module loaded (and checked) by the caller, at the rate with the channels
    // muted (bit k: pattern channel k); false with error set when it cannot.
    bool Open(PlayerPtr player, uint32_t rate, uint32_t mutedChannels, std::string& error);

    // The length of the first passes at the output's rate, measured on the side (play does
    // not move) and asking StopRequested as it goes: QORXM_OK, QORXM_ERROR_OUT_OF_RANGE
    // when they last longer than the library measures, QORXM_ERROR_STOPPED, or another code.
    int MeasurePasses(uint32_t passes, uint64_t& frames);

    // Moves play to the frame, or to where the song first enters the order (from 0), and
    // gives the frame play stands at; false with error set when the song never gets there.
    bool SeekFrame(uint64_t frame, std::string& error);
    bool SeekOrder(int order, uint64_t& frame, std::string& error);

    // The next frames, as the player's 16-bit samples or as the mix in floats.
    size_t Render(int16_t* frames, size_t count) {
        return qorxm_render(player_.get(), frames, count);
    }
    size_t RenderFloat(float* frames, size_t count) {
        return qorxm_render_float(player_.get(), frames, count);
    }

private:
    PlayerPtr player_;
};

}  // namespace qor
