// Rendering songs through the library's public calls, as the programs play them: handles
// loaded from bytes, freed with their owner, and rendered whole or in pieces.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "qorxm.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {

struct HandleFree {
    void operator()(qorxm_player* player) const { qorxm_free(player); }
};
using Handle = std::unique_ptr<qorxm_player, HandleFree>;

// The song's bytes loaded from memory; a failed load fails the test and gives null.
inline Handle LoadHandle(const std::vector<uint8_t>& bytes, unsigned flags = 0) {
    qorxm_player* player = nullptr;
    qorxm_error error{};
    const int result = qorxm_load_memory(bytes.data(), bytes.size(), flags, &player, &error);
    EXPECT_EQ(result, QORXM_OK) << error.message;
    return Handle(player);
}

// Renders frames in calls of the given sizes (repeated) until count frames or the end.
inline std::vector<int16_t> RenderPieces(qorxm_player* player, size_t count,
                                         const std::vector<size_t>& pieces = {4096}) {
    std::vector<int16_t> frames(2 * count);
    size_t done = 0;
    for (size_t i = 0; done < count; ++i) {
        const size_t wanted = std::min(pieces[i % pieces.size()], count - done);
        const size_t got = qorxm_render(player, frames.data() + 2 * done, wanted);
        done += got;
        if (got < wanted) break;
    }
    frames.resize(2 * done);
    return frames;
}

// The first count frames of a writer-built song from the start of play; fewer where the
// song does not load (which fails the test).
inline std::vector<int16_t> RenderSong(const XmSong& song, size_t count) {
    const Handle handle = LoadHandle(WriteXm(song));
    if (handle == nullptr) return {};
    return RenderPieces(handle.get(), count);
}

}  // namespace qor
