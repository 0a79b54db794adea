// qor-theme-levels: plays a module's song once through the player and a few seconds on, and
// reports its level; fails when any output sample is saturated.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/common/load_module.h"
#include "tools/compose/level_meter.h"

// Returns 2 for wrong usage, and 1 when the module cannot be loaded, memory runs out, the pass
// does not end or a sample saturates.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: qor-theme-levels FILE.xm\n", stderr);
        return 2;
    }
    qor::ModuleOrigin origin;
    origin.path = argv[1];
    std::string error;
    qor::ModulePtr module = qor::LoadModuleFrom(origin, error);
    if (!module) {
        std::fprintf(stderr, "qor-theme-levels: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    qor::LevelReport report;
    if (!qor::MeasureLevels(*module, 10, 600, report)) {
        std::fputs("qor-theme-levels: out of memory\n", stderr);
        return 1;
    }
    std::printf("pass: %s, %.2f s\n", report.passEnded ? "ends" : "does not end in 600 s",
                static_cast<double>(report.passFrames) / 44100);
    // The loop is the pass without its lead-in: the frames before the restart position are heard
    // once.
    std::printf("loop: %.2f s from the restart position back to it\n",
                static_cast<double>(report.passFrames - report.restartFrames) / 44100);
    std::printf("measured: %.2f s\n", static_cast<double>(report.frames) / 44100);
    // Full scale is 32768, so a peak of 16384 prints as -6.02 dBFS. A silent song gives log10(0),
    // which prints as minus infinity.
    std::printf("peak: %d (%.2f dBFS)\n", report.peak, 20 * std::log10(report.peak / 32768.0));
    std::printf("rms: %.1f (%.2f dBFS)\n", report.rms, 20 * std::log10(report.rms / 32768.0));
    std::printf("saturated samples: %llu\n", static_cast<unsigned long long>(report.saturated));
    // The figures are printed before this verdict, so a song that fails still shows them.
    return report.passEnded && report.saturated == 0 ? 0 : 1;
}
