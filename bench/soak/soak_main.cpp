// soak [--hours H] [--slice-minutes M]: renders H hours (default 3) of a looping module
// with all 64 voices busy, offline and as fast as it goes, and reports each M-minute slice
// (default 10): processor time, speed against real time, the loudest mixed value, sounding
// voices, subnormal mixed values and memory. Exits with 1 when the speed drifts (the second
// half's fastest slice more than 25 % slower than the first half's), when subnormal values
// show up, or when memory grows after the first slice.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench/soak/soak_song.h"
#include "player/module/memory_reader.h"
#include "player/module/xm_loader.h"
#include "player/ring_render/ring_renderer.h"

namespace {

// Turns slice minutes into frames and rendered blocks back into seconds of music, so the
// x-realtime column is right only while the renderer runs at this rate.
constexpr double FramesPerSecond = 44100.0;
// A ratio of processor times: if the first half's fastest slice took 10 s, the second half's may
// take up to 12.5 s.
constexpr double AllowedDrift = 1.25;
constexpr long AllowedGrowthKb = 1024;

struct Settings {
    double hours = 3.0;
    double sliceMinutes = 10.0;
};

// The subnormal count and the loudest value cover the whole slice. The voices and the resident
// size are snapshots taken at its end, and the peak belongs to the process since it started.
struct SliceFigures {
    double cpuSeconds = 0;
    long subnormals = 0;
    float loudest = 0;  // largest mixed magnitude: the slice is not silence
    int soundingVoices = 0;
    long residentKb = 0;
    long peakKb = 0;
};

// The whole text must be a number: "10x" stops strtod early and is refused, and an empty text
// reads as 0 and fails the range test. NaN and infinity fail it too. The value is overwritten even
// when the result is false, so a caller must not use it then.
bool ParsePositive(const char* text, double& value) {
    if (text == nullptr) return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    return *end == '\0' && value > 0 && value < 1e6;
}

// Arguments are taken in pairs. An option at the end without its value passes null to
// ParsePositive, which refuses it; an option given twice keeps the last value.
bool Parse(int argc, char** argv, Settings& settings) {
    for (int i = 1; i < argc; i += 2) {
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(argv[i], "--hours") == 0) {
            if (!ParsePositive(value, settings.hours)) return false;
        } else if (std::strcmp(argv[i], "--slice-minutes") == 0) {
            if (!ParsePositive(value, settings.sliceMinutes)) return false;
        } else {
            return false;
        }
    }
    return true;
}

// Processor time of the whole process, not wall time, so waiting for a busy machine is not counted
// as rendering.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Linux gives ru_maxrss in KB. It is a high-water mark and does not fall when memory is released.
long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    // The second field of statm counts resident pages. With 4096-byte pages each one is 4 KB, so
    // 500 pages give 2000.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

qor::ModulePtr LoadSoakModule(const std::vector<uint8_t>& bytes) {
    qor::ActiveReader reader{qor::MemoryReader, {}};
    reader.state.sourceSize = static_cast<int32_t>(bytes.size());
    reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(bytes.data()));
    qor::ModulePtr module(new qor::Module{});
    qor::LoadFailure failure = qor::LoadFailure::None;
    const bool loaded = qor::LoadModule(*module, reader, &failure);
    // Closed before the result is looked at, so that success and failure both release the reader.
    reader.operations.close(reader.state);
    if (loaded) return module;
    std::fprintf(stderr, "soak: the soak module did not load: %s\n",
                 qor::DescribeLoadFailure(failure));
    return nullptr;
}

void ExamineBlock(const float* block, SliceFigures& figures) {
    for (int i = 0; i < qor::BlockFloats; ++i) {
        // Zero has a class of its own, so true silence is not counted; only nonzero values too
        // small for a normal float are.
        if (std::fpclassify(block[i]) == FP_SUBNORMAL) ++figures.subnormals;
        figures.loudest = std::max(figures.loudest, std::fabs(block[i]));
    }
}

int SoundingVoices(const qor::Player& player) {
    int sounding = 0;
    // A voice counts while it holds a sample, whatever its volume, so one that has slid to volume
    // 0 is still included.
    for (const qor::Voice& voice : player.sequencer.voices)
        if (voice.sample != nullptr) ++sounding;
    return sounding;
}

SliceFigures RenderSlice(qor::RingRenderer& renderer, long blocks) {
    SliceFigures figures;
    const double start = CpuSeconds();
    for (long i = 0; i < blocks; ++i) ExamineBlock(renderer.Floats(renderer.RenderNext()), figures);
    // The clock stops before the voices and memory are read, which keeps those reads out of the
    // figure. The scan in ExamineBlock is inside it, as the same work for every block.
    figures.cpuSeconds = CpuSeconds() - start;
    figures.soundingVoices = SoundingVoices(renderer.State());
    figures.residentKb = ResidentKb();
    figures.peakKb = PeakResidentKb();
    return figures;
}

// The range must not be empty, because the first slice is read before the loop.
double FastestSlice(std::vector<SliceFigures>::const_iterator first,
                    std::vector<SliceFigures>::const_iterator last) {
    double fastest = first->cpuSeconds;
    for (auto slice = first; slice != last; ++slice) fastest = std::min(fastest, slice->cpuSeconds);
    return fastest;
}

// Other processes on the machine slow single slices down; a slowdown of the player itself
// (subnormal arithmetic, growing state) slows every later slice. So the drift compares the
// fastest slice of the second half with the fastest of the first.
int Verdict(const std::vector<SliceFigures>& slices) {
    // With an odd count the extra slice goes to the second half: 5 slices split into 2 and 3. A
    // single slice would leave the first half empty, which FastestSlice cannot take, so its drift
    // is set to 1.0.
    const auto middle = slices.begin() + static_cast<long>(slices.size() / 2);
    const double drift = slices.size() < 2 ? 1.0
                                           : FastestSlice(middle, slices.end()) /
                                                 FastestSlice(slices.begin(), middle);
    double slowest = 0;
    long subnormals = 0;
    for (const SliceFigures& slice : slices) {
        slowest = std::max(slowest, slice.cpuSeconds);
        subnormals += slice.subnormals;
    }
    // Printed for the reader only; the verdict does not use it, since one slice slowed by other
    // processes raises it.
    const double spread = slowest / FastestSlice(slices.begin(), slices.end());
    // Measured from the end of the first slice, so memory taken while starting up does not count.
    // A shrinking process gives a negative growth, which passes.
    const long growth = slices.back().residentKb - slices.front().residentKb;
    std::printf(
        "drift (fastest slice of the second half / of the first) %.3f (allowed %.2f), "
        "spread slowest/fastest %.3f, subnormal values %ld, resident growth after the "
        "first slice %ld KB (allowed %ld), peak %ld KB\n",
        drift, AllowedDrift, spread, subnormals, growth, AllowedGrowthKb, slices.back().peakKb);
    const bool steady = drift <= AllowedDrift && subnormals == 0 && growth <= AllowedGrowthKb;
    std::puts(steady ? "soak: steady" : "soak: NOT steady");
    return steady ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!Parse(argc, argv, settings)) {
        std::fputs("usage: soak [--hours H] [--slice-minutes M]\n", stderr);
        return 2;
    }
    const std::vector<uint8_t> bytes = qor::WriteXm(qor::soak::SoakSong());
    qor::RingRenderer renderer;
    if (!renderer.Ready()) {
        std::fputs("soak: out of memory\n", stderr);
        return 1;
    }
    const qor::ModulePtr module = LoadSoakModule(bytes);
    if (module == nullptr) return 1;
    renderer.Start(*module);

    const double sliceFrames = settings.sliceMinutes * 60.0 * FramesPerSecond;
    // Rounded to whole blocks, and at least one, so that even a tiny slice renders something.
    const long sliceBlocks = std::max(1L, std::lround(sliceFrames / qor::BlockFrames));
    // The defaults give 180 / 10 = 18 slices. A run shorter than half a slice would round to 0 and
    // is raised to 1, so it still renders one full slice.
    const long sliceCount =
        std::max(1L, std::lround(settings.hours * 60.0 / settings.sliceMinutes));
    // Computed back from the whole blocks, so the printed music time and speed match what was
    // rendered, not what was asked for.
    const double sliceSeconds =
        static_cast<double>(sliceBlocks) * qor::BlockFrames / FramesPerSecond;
    std::printf(
        "slice  music-end  cpu-s  x-realtime  loudest  voices  subnormal  rss-KB  peak-KB\n");
    std::vector<SliceFigures> slices;
    for (long s = 0; s < sliceCount; ++s) {
        slices.push_back(RenderSlice(renderer, sliceBlocks));
        const SliceFigures& f = slices.back();
        // Speed is music time over processor time: 600 s of music rendered in 2 s prints 300.0.
        std::printf("%5ld  %7.1fmin  %5.2f  %10.1f  %7.0f  %6d  %9ld  %6ld  %7ld\n", s + 1,
                    static_cast<double>(s + 1) * sliceSeconds / 60.0, f.cpuSeconds,
                    sliceSeconds / f.cpuSeconds, static_cast<double>(f.loudest), f.soundingVoices,
                    f.subnormals, f.residentKb, f.peakKb);
        // Shows each row as its slice ends, even when the output goes to a pipe or a file.
        std::fflush(stdout);
    }
    return Verdict(slices);
}
