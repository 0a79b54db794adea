// The per-frame loops with AVX2 (and never FMA: each product and each sum is rounded on
// its own, as in the portable loops). Four frames per pass: their positions are four 64-bit
// lanes, one gather fetches each frame's pair of sample values, the interpolated values are
// exact doubles, and each float of the destination is widened, added to its product and
// narrowed again.
#if defined(__x86_64__)

#include <immintrin.h>

#include "player/mixer/frame_interpolation.h"
#include "player/mixer/frame_kernels_x86.h"

#define QOR_AVX2 __attribute__((target("avx2")))

namespace qor {

namespace {

// 2^21 as a double: its last unit is 2^-31, so a 31-bit weight placed in the low mantissa
// bits reads as 2^21 + weight * 2^-31.
constexpr int64_t WeightBiasBits = 0x4140000000000000;
constexpr double WeightBias = 0x1p21;

// The interpolated values of the four frames at the positions in the lanes.
QOR_AVX2 inline __m256d InterpolateFour(const int16_t* data, __m256i positions) {
    const __m256i frames = _mm256_srli_epi64(positions, 32);
    const __m128i pairs =
        _mm256_i64gather_epi32(reinterpret_cast<const int*>(data), frames, sizeof(int16_t));
    const __m128i first = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
    const __m128i second = _mm_srai_epi32(pairs, 16);
    const __m128i difference = _mm_sub_epi32(second, first);
    const __m256i weightBits =
        _mm256_or_si256(_mm256_srli_epi64(_mm256_slli_epi64(positions, 32), 33),
                        _mm256_set1_epi64x(WeightBiasBits));
    const __m256d weight =
        _mm256_sub_pd(_mm256_castsi256_pd(weightBits), _mm256_set1_pd(WeightBias));
    return _mm256_add_pd(_mm256_cvtepi32_pd(first),
                         _mm256_mul_pd(_mm256_cvtepi32_pd(difference), weight));
}

// Adds value * gains to two stereo frames: gains holds left, right, left, right.
QOR_AVX2 inline void AddTwoFrames(float* frames, __m256d values, __m256d gains) {
    const __m256d sums =
        _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(frames)), _mm256_mul_pd(values, gains));
    _mm_storeu_ps(frames, _mm256_cvtpd_ps(sums));
}

QOR_AVX2 void MixSteadyAvx2(const SteadyRun& run, float* destination, uint32_t frames) {
    const __m256d gains = _mm256_setr_pd(run.leftGain, run.rightGain, run.leftGain, run.rightGain);
    const uint64_t delta = run.delta;
    __m256i positions = _mm256_setr_epi64x(
        static_cast<int64_t>(run.base), static_cast<int64_t>(run.base + delta),
        static_cast<int64_t>(run.base + 2 * delta), static_cast<int64_t>(run.base + 3 * delta));
    const __m256i advance = _mm256_set1_epi64x(static_cast<int64_t>(4 * delta));
    uint32_t k = 0;
    for (; k + 4 <= frames; k += 4) {
        const __m256d values = InterpolateFour(run.data, positions);
        positions = _mm256_add_epi64(positions, advance);
        AddTwoFrames(destination + 2 * k, _mm256_permute4x64_pd(values, 0x50), gains);
        AddTwoFrames(destination + 2 * k + 4, _mm256_permute4x64_pd(values, 0xFA), gains);
    }
    const double leftGain = run.leftGain;
    const double rightGain = run.rightGain;
    uint64_t position = run.base + k * delta;
    for (; k < frames; ++k) {
        const double value = InterpolatedValue(run.data, position);
        AddFrame(destination + 2 * k, value * leftGain, value * rightGain);
        position += delta;
    }
}

QOR_AVX2 void MixRampAvx2(RampRun& run, float* destination, uint32_t frames) {
    uint64_t position = run.base;
    for (uint32_t k = 0; k < frames; ++k) {
        const double value = InterpolatedValue(run.data, position);
        AddFrame(destination + 2 * k, value * run.leftGain, value * run.rightGain);
        run.leftGain += run.leftStep;
        run.rightGain += run.rightStep;
        position += run.delta;
    }
}

}  // namespace

const FrameKernels& Avx2Kernels() {
    static constexpr FrameKernels kernels{"avx2", MixSteadyAvx2, MixRampAvx2};
    return kernels;
}

}  // namespace qor

#endif
