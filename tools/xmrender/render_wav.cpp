// xmrender FILE -o OUT.wav: the module rendered from the start of play, block after block
// exactly as the player streams it, into a WAV file.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "player/output/output_buffers.h"
#include "player/output/player_state.h"
#include "player/output/render_block.h"
#include "tools/xmrender/modes.h"
#include "tools/xmrender/wav_file.h"

namespace qor {

namespace {

struct BufferReleaser {
    void operator()(Player* player) const {
        FreeOutputBuffers(*player);
        delete player;
    }
};

// A player set up as a playback start leaves it: ring and mix area, playback state reset,
// the module to render.
std::unique_ptr<Player, BufferReleaser> StartOffline(Module& module) {
    std::unique_ptr<Player, BufferReleaser> player(new Player{});
    if (!AllocateRing(*player) || !AllocateMixArea(*player)) return nullptr;
    ResetPlaybackState(module, player->sequencer);
    player->renderModule = &module;
    return player;
}

// Renders the ring round after round from block 0 and appends the frames asked for.
bool RenderFrames(Player& player, uint64_t frames, WavOutput& output, std::string& error) {
    uint64_t remaining = frames;
    while (remaining > 0) {
        const uint64_t blocks =
            std::min<uint64_t>((remaining + BlockFrames - 1) / BlockFrames, RingBlocks);
        for (uint64_t block = 0; block < blocks; ++block) RenderBlock(player);
        const uint64_t round = std::min<uint64_t>(remaining, blocks * BlockFrames);
        if (!output.Append(player.ring, round * 2, error)) return false;
        remaining -= round;
        player.writeBlock = 0;
    }
    return true;
}

int Fail(const std::string& name, const std::string& reason) {
    std::fprintf(stderr, "xmrender: %s: %s\n", name.c_str(), reason.c_str());
    return 1;
}

}  // namespace

int RenderWav(const RenderRequest& request) {
    if (request.frames > WavFrameLimit) {
        std::fprintf(stderr, "xmrender: at most %llu frames fit in a WAV file\n",
                     static_cast<unsigned long long>(WavFrameLimit));
        return 2;
    }
    std::string error;
    ModulePtr module = LoadModuleFrom(request.origin, error);
    if (module == nullptr) return Fail(request.origin.Name(), error);
    auto player = StartOffline(*module);
    if (player == nullptr) return Fail(request.origin.Name(), "out of memory");
    WavOutput output;
    if (!output.Open(request.output, request.frames, error) ||
        !RenderFrames(*player, request.frames, output, error) || !output.Finish(error))
        return Fail(request.output, error);
    return 0;
}

}  // namespace qor
