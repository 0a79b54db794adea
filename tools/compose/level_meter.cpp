/*
 * Plays a song from its first frame in blocks of 884 stereo frames, adding each block's peak,
 * saturated samples and squares to running totals. The position read after each block is compared
 * with the one before to find the return to the restart order. Rendering moves the player on, so
 * the caller gets it back at another position.
 */
#include "tools/compose/level_meter.h"

#include <cmath>
#include <cstdlib>

namespace qor {

namespace {

// One block of the player's ring: 884 stereo frames.
constexpr int BlockSamples = 884 * 2;

void Measure(const int16_t* samples, LevelReport& report, double& squares) {
    for (int i = 0; i < BlockSamples; ++i) {
        // As a 32-bit value, -32768 has the magnitude 32768, which 16 bits cannot hold.
        int32_t v = samples[i];
        if (v == 32767 || v == -32768) ++report.saturated;
        if (std::abs(v) > report.peak) report.peak = std::abs(v);
        squares += static_cast<double>(v) * v;
    }
}

}  // namespace

bool MeasureLevels(qorxm_player* player, double tailSeconds, double limitSeconds,
                   LevelReport& report) {
    qorxm_facts facts{};
    qorxm_position at{};
    if (qorxm_get_facts(player, &facts) != QORXM_OK || qorxm_seek_frame(player, 0) != QORXM_OK ||
        qorxm_get_position(player, &at) != QORXM_OK)
        return false;
    // Cleared only after the checks, so a false return leaves the caller's report untouched.
    report = {};
    const uint64_t limit = static_cast<uint64_t>(limitSeconds * 44100);
    const uint64_t tail = static_cast<uint64_t>(tailSeconds * 44100);
    // A song restarting at order 0 is there already, so restartFrames stays 0.
    bool reachedRestart = facts.restart_order == 0;
    int order = at.order, row = at.row;
    double squares = 0;
    int16_t samples[BlockSamples];
    while (report.frames < limit &&
           (!report.passEnded || report.frames < report.passFrames + tail)) {
        if (qorxm_render(player, samples, BlockSamples / 2) != BlockSamples / 2) break;
        Measure(samples, report, squares);
        report.frames += BlockSamples / 2;
        // The position is seen once a block: finer than a row at the song's speeds.
        qorxm_get_position(player, &at);
        // A falling row counts as a move too: a song of one order returns to itself, and only its
        // row shows it.
        const bool moved = at.order != order || at.row < row;
        if (!reachedRestart && at.order == facts.restart_order) {
            reachedRestart = true;
            report.restartFrames = report.frames;
        }
        if (!report.passEnded && moved && order == facts.orders - 1 &&
            at.order == facts.restart_order) {
            report.passEnded = true;
            report.passFrames = report.frames;
        }
        order = at.order;
        row = at.row;
    }
    report.rms = std::sqrt(squares / (static_cast<double>(report.frames) * 2));
    return true;
}

}  // namespace qor
