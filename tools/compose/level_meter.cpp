/*
 * Plays a module block by block into the player's own ring and gathers peak, saturation and RMS
 * from each block as it is written. The same loop watches the song position between blocks to find
 * when play first reaches the restart position and when the pass ends.
 */
#include "tools/compose/level_meter.h"

#include <cmath>
#include <cstdlib>

#include "player/output/output_buffers.h"
#include "player/output/render_block.h"

namespace qor {

namespace {

// Widening to 32 bits lets -32768 have a magnitude, so the peak can be 32768.
void Measure(const int16_t* samples, LevelReport& report, double& squares) {
    for (int i = 0; i < BlockFloats; ++i) {
        int32_t v = samples[i];
        if (v == 32767 || v == -32768) ++report.saturated;
        if (std::abs(v) > report.peak) report.peak = std::abs(v);
        squares += static_cast<double>(v) * v;
    }
}

}  // namespace

bool MeasureLevels(Module& module, double tailSeconds, double limitSeconds, LevelReport& report) {
    Player player;
    // Either allocation may have succeeded before the other failed, so the failure path frees too.
    if (!AllocateRing(player) || !AllocateMixArea(player)) {
        FreeOutputBuffers(player);
        return false;
    }
    player.renderModule = &module;
    ResetPlaybackState(module, player.sequencer);
    report = {};
    const uint64_t limit = static_cast<uint64_t>(limitSeconds * 44100);
    const uint64_t tail = static_cast<uint64_t>(tailSeconds * 44100);
    // A song restarting at 0 is there from the outset, so restartFrames stays 0.
    bool reachedRestart = module.restartPosition == 0;
    int32_t order = module.orderPosition, row = module.row;
    double squares = 0;
    while (report.frames < limit &&
           (!report.passEnded || report.frames < report.passFrames + tail)) {
        // Read before rendering, so it names the block about to be filled even if RenderBlock
        // moves writeBlock on.
        const int32_t block = player.writeBlock;
        RenderBlock(player);
        Measure(player.ring + static_cast<size_t>(block) * BlockFloats, report, squares);
        report.frames += BlockFrames;
        // The position is seen once a block: finer than a row at the song's speeds.
        bool moved = module.orderPosition != order || module.row < row;
        if (!reachedRestart && module.orderPosition == module.restartPosition) {
            reachedRestart = true;
            report.restartFrames = report.frames;
        }
        // When the last order is itself the restart position, the order does not change at the
        // wrap. Only the row falling back shows it, which is why moved looks at both.
        if (!report.passEnded && moved && order == module.songLength - 1 &&
            module.orderPosition == module.restartPosition) {
            report.passEnded = true;
            report.passFrames = report.frames;
        }
        order = module.orderPosition;
        row = module.row;
    }
    // Two samples a frame, left and right.
    report.rms = std::sqrt(squares / (static_cast<double>(report.frames) * 2));
    FreeOutputBuffers(player);
    return true;
}

}  // namespace qor
