// qor-theme-levels: plays a module's song once through the player and a few seconds on, and
// reports its level; fails when any output sample is saturated.
#include <cmath>
#include <cstdio>

#include "tools/compose/level_meter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: qor-theme-levels FILE.xm\n", stderr);
        return 2;
    }
    qorxm_player* player = nullptr;
    qorxm_error error{};
    // Exit status 2 is kept for a wrong command line; a failed load gives 1.
    if (qorxm_load_file(argv[1], 0, &player, &error) != QORXM_OK) {
        std::fprintf(stderr, "qor-theme-levels: %s\n", error.message);
        return 1;
    }
    qor::LevelReport report;
    const bool measured = qor::MeasureLevels(player, 10, 600, report);
    // The report holds plain numbers, so the player can go before they are printed, and both
    // outcomes below free it.
    qorxm_free(player);
    if (!measured) {
        std::fputs("qor-theme-levels: out of memory\n", stderr);
        return 1;
    }
    std::printf("pass: %s, %.2f s\n", report.passEnded ? "ends" : "does not end in 600 s",
                static_cast<double>(report.passFrames) / 44100);
    // With a pass of 90 s that first reached the restart position at 10 s, the loop is 80 s. Both
    // times are counted in whole blocks of 884 frames, about 20 ms each.
    std::printf("loop: %.2f s from the restart position back to it\n",
                static_cast<double>(report.passFrames - report.restartFrames) / 44100);
    std::printf("measured: %.2f s\n", static_cast<double>(report.frames) / 44100);
    // Full scale is 32768, so a peak of 16384 prints as -6.02 dBFS.
    std::printf("peak: %d (%.2f dBFS)\n", report.peak, 20 * std::log10(report.peak / 32768.0));
    std::printf("rms: %.1f (%.2f dBFS)\n", report.rms, 20 * std::log10(report.rms / 32768.0));
    std::printf("saturated samples: %llu\n", static_cast<unsigned long long>(report.saturated));
    return report.passEnded && report.saturated == 0 ? 0 : 1;
}
