// The module as the render plays it, through the engine library's public calls: at the
// output's rate, with the channels asked for muted, from the start asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "qorxm.h"
#include "tools/common/load_module.h"

namespace qor {

class SongSource {
public:
    SongSource() = default;
    SongSource(const SongSource&) = delete;
    SongSource& operator=(const SongSource&) = delete;
    ~SongSource() { qorxm_free(player_); }

    // Loads the module (a file, or the program's resource) at the rate with the channels
    // muted (bit k: pattern channel k); false with error set when it cannot.
    bool Open(const ModuleOrigin& origin, uint32_t rate, uint32_t mutedChannels,
              std::string& error);

    // Moves play to the frame, or to where the song first enters the order (from 0), and
    // gives the frame play stands at; false with error set when the song never gets there.
    bool SeekFrame(uint64_t frame, std::string& error);
    bool SeekOrder(int order, uint64_t& frame, std::string& error);

    // The next frames, as the player's 16-bit samples or as the mix in floats.
    size_t Render(int16_t* frames, size_t count) { return qorxm_render(player_, frames, count); }
    size_t RenderFloat(float* frames, size_t count) {
        return qorxm_render_float(player_, frames, count);
    }

private:
    qorxm_player* player_ = nullptr;
};

}  // namespace qor
