// MixVoices in voice-frames per second: voices that loop without a ramp, voices whose every
// frame ramps, and ping-pong voices, with each implementation of the per-frame loops that
// this processor runs (the label names it).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "player/mixer/frame_kernels.h"
#include "player/mixer/mixer.h"

namespace qor {
namespace {

constexpr uint32_t SampleFrames = 20000;
constexpr uint32_t CallFrames = 884;

struct BenchSample {
    std::vector<int16_t> data;
    Sample sample{};
};

BenchSample MakeSample(uint8_t loopMode) {
    BenchSample owned;
    owned.data.resize(SampleFrames + SampleGuardFrames);
    uint32_t noise = 12345;
    for (uint32_t i = 0; i < SampleFrames; ++i) {
        noise = noise * 1103515245 + 12345;
        owned.data[i] = static_cast<int16_t>(noise >> 16);
    }
    owned.data[SampleFrames] = owned.data[loopMode == LoopPingPong ? SampleFrames - 1 : 0];
    owned.sample = {owned.data.data(), SampleFrames, 0, SampleFrames, 64, 0, 128, 16, loopMode, 0};
    return owned;
}

// The pool with `voices` voices on the sample, each at its own step (around 0.4 to 1.6
// frames per frame, as notes of a song) and weights.
void FillPool(Voice* pool, int voices, const Sample& sample) {
    for (int slot = 0; slot < VoiceCount; ++slot) {
        pool[slot] = Voice{};
        pool[slot].slot = slot;
        pool[slot].stepInteger = 1;
    }
    for (int slot = 0; slot < voices; ++slot) {
        Voice& voice = pool[slot];
        const uint64_t step =
            0x66666666ull + static_cast<uint64_t>(slot) * 0x9E3779B1ull % 0x133333333ull;
        voice.sample = &sample;
        voice.stepInteger = static_cast<uint32_t>(step >> 32);
        voice.stepFraction = static_cast<uint32_t>(step);
        voice.position = static_cast<uint32_t>(slot) * 311;
        // Weights in units of 1/16384: gains of about 0.16 to 0.35.
        voice.leftTarget = voice.currentLeft = (40 + slot) * 16384;
        voice.rightTarget = voice.currentRight = (90 - slot) * 16384;
    }
}

const FrameKernels& KernelOf(const benchmark::State& state) {
    int count = 0;
    const FrameKernels* const* kernels = SupportedKernels(count);
    return *kernels[state.range(0) < count ? state.range(0) : count - 1];
}

void Report(benchmark::State& state, const FrameKernels& kernels, int voices, uint32_t frames) {
    state.SetLabel(kernels.name);
    state.counters["voice_frames_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * voices * frames, benchmark::Counter::kIsRate);
}

void Steady(benchmark::State& state, uint8_t loopMode) {
    const FrameKernels& kernels = KernelOf(state);
    const int voices = static_cast<int>(state.range(1));
    BenchSample owned = MakeSample(loopMode);
    Voice pool[VoiceCount];
    FillPool(pool, voices, owned.sample);
    std::vector<float> destination(2 * CallFrames);
    for (auto _ : state) {
        MixVoicesWith(kernels, pool, destination.data(), CallFrames);
        benchmark::DoNotOptimize(destination.data());
    }
    Report(state, kernels, voices, CallFrames);
}

void BM_LoopingVoices(benchmark::State& state) {
    Steady(state, LoopForward);
}
void BM_PingPongVoices(benchmark::State& state) {
    Steady(state, LoopPingPong);
}

// One looping voice at a fixed step (the argument: sixteenths of a frame per frame), for
// the loops that serve steps up to one frame, below two, below four, and above.
void BM_LoopingVoiceAtStep(benchmark::State& state) {
    const FrameKernels& kernels = KernelOf(state);
    BenchSample owned = MakeSample(LoopForward);
    Voice pool[VoiceCount];
    FillPool(pool, 1, owned.sample);
    const uint64_t step = static_cast<uint64_t>(state.range(1)) << 28;
    pool[0].stepInteger = static_cast<uint32_t>(step >> 32);
    pool[0].stepFraction = static_cast<uint32_t>(step) | 1;
    std::vector<float> destination(2 * CallFrames);
    for (auto _ : state) {
        MixVoicesWith(kernels, pool, destination.data(), CallFrames);
        benchmark::DoNotOptimize(destination.data());
    }
    Report(state, kernels, 1, CallFrames);
}

// Voices on short forward loops (the argument: the loop's frames), as a song's looped
// single-cycle waveforms: every voice wraps every few dozen frames or more often, so the
// work per chunk weighs as much as the frames.
void BM_ShortLoopVoices(benchmark::State& state) {
    const FrameKernels& kernels = KernelOf(state);
    const uint32_t loopFrames = static_cast<uint32_t>(state.range(1));
    BenchSample owned = MakeSample(LoopForward);
    owned.sample.loopStart = SampleFrames - loopFrames;
    owned.sample.loopLength = loopFrames;
    owned.data[SampleFrames] = owned.data[owned.sample.loopStart];
    Voice pool[VoiceCount];
    constexpr int Voices = 32;
    FillPool(pool, Voices, owned.sample);
    for (int slot = 0; slot < Voices; ++slot)
        pool[slot].position = owned.sample.loopStart + static_cast<uint32_t>(slot) % loopFrames;
    std::vector<float> destination(2 * CallFrames);
    for (auto _ : state) {
        MixVoicesWith(kernels, pool, destination.data(), CallFrames);
        benchmark::DoNotOptimize(destination.data());
    }
    Report(state, kernels, Voices, CallFrames);
}

// Every call is one whole 128-frame ramp: the weights start again from 0 each time.
void BM_RampingVoices(benchmark::State& state) {
    const FrameKernels& kernels = KernelOf(state);
    const int voices = static_cast<int>(state.range(1));
    BenchSample owned = MakeSample(LoopForward);
    Voice pool[VoiceCount];
    FillPool(pool, voices, owned.sample);
    std::vector<float> destination(2 * 128);
    for (auto _ : state) {
        for (int slot = 0; slot < voices; ++slot) {
            pool[slot].currentLeft = 0;
            pool[slot].currentRight = 0;
        }
        MixVoicesWith(kernels, pool, destination.data(), 128);
        benchmark::DoNotOptimize(destination.data());
    }
    Report(state, kernels, voices, 128);
}

// Every implementation this processor runs, by its place in the supported list.
std::vector<int64_t> EveryKernel() {
    int count = 0;
    SupportedKernels(count);
    std::vector<int64_t> kernels;
    for (int kernel = 0; kernel < count; ++kernel) kernels.push_back(kernel);
    return kernels;
}

// Arguments: implementation (0 portable, then each wider one supported), voices.
void Arguments(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgsProduct({EveryKernel(), {1, 32}});
}

// Arguments: implementation, step in sixteenths of a frame.
void StepArguments(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgsProduct({EveryKernel(), {6, 16, 24, 40, 72}});
}

BENCHMARK(BM_LoopingVoices)->Apply(Arguments);
BENCHMARK(BM_PingPongVoices)->Apply(Arguments);
BENCHMARK(BM_RampingVoices)->Apply(Arguments);
BENCHMARK(BM_ShortLoopVoices)->Apply([](benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgsProduct({EveryKernel(), {4, 64, 256}});
});
BENCHMARK(BM_LoopingVoiceAtStep)->Apply(StepArguments);

}  // namespace
}  // namespace qor

BENCHMARK_MAIN();
