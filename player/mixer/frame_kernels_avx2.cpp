// The per-frame loops with AVX2 (and never FMA: each product and each sum is rounded on
// its own, as in the portable loops).
//
// A voice's frames are taken in groups of 8 (4 when the step exceeds one frame). A group's
// positions are 64-bit lane sums; since the step is at most one frame (two), the group reads
// at most 8 neighbouring frames, so two loads of 8 sample values (at the lowest frame and
// the next) and two in-register permutes fetch each frame's pair without a gather. The
// interpolated values are exact doubles; every float of the destination is widened, added
// to its product and narrowed again, exactly as one frame at a time. Steps of two frames or
// more go one frame at a time.
#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#include "player/mixer/frame_interpolation.h"
#include "player/mixer/frame_kernels_x86.h"

#define QOR_AVX2 __attribute__((target("avx2")))

namespace qor {

namespace {

constexpr uint64_t OneFrame = uint64_t{1} << 32;
constexpr uint32_t MaxRampFrames = 128;

int64_t Signed(uint64_t value) {
    return static_cast<int64_t>(value);
}

// The frame the lowest-positioned of n frames reads, for a run going either way.
uint32_t LowestFrame(uint64_t position, uint64_t delta, int frames) {
    const bool backwards = Signed(delta) < 0;
    return static_cast<uint32_t>((backwards ? position + (frames - 1) * delta : position) >> 32);
}

bool IsShortStride(uint64_t delta, uint64_t limit) {
    const uint64_t magnitude = Signed(delta) < 0 ? 0 - delta : delta;
    return magnitude <= limit;
}

// The offsets of eight frames from the group's first position, as two vectors of 64-bit
// lanes: (0, 4, 1, 5) * delta and (2, 6, 3, 7) * delta. Taking the low (or high) halves of
// the lanes of both, in turn, gives 32-bit lanes for the frames 0, 4, 2, 6, 1, 5, 3, 7: the
// even lanes hold frames 0, 2, 1, 3 and the odd ones 4, 6, 5, 7, each the order in which four
// frames unpack into the destination's interleaved pairs.
struct EightLanes {
    __m256i first;
    __m256i second;
};

QOR_AVX2 inline EightLanes EightOffsets(uint64_t delta) {
    const auto at = [delta](uint64_t k) { return static_cast<long long>(k * delta); };
    return {_mm256_setr_epi64x(at(0), at(4), at(1), at(5)),
            _mm256_setr_epi64x(at(2), at(6), at(3), at(7))};
}

// Interpolated values of 8 frames: frames 0, 2, 1, 3 in low, 4, 6, 5, 7 in high.
struct EightValues {
    __m256d low;
    __m256d high;
};

QOR_AVX2 inline __m256d Interpolate(__m128i first, __m128i difference, __m128i weight) {
    const __m256d w = _mm256_mul_pd(_mm256_cvtepi32_pd(weight), _mm256_set1_pd(0x1p-31));
    return _mm256_add_pd(_mm256_cvtepi32_pd(first),
                         _mm256_mul_pd(_mm256_cvtepi32_pd(difference), w));
}

// 1.5 * 2^21: its last unit is 2^-31, so adding a 64-bit integer t (|t| < 2^51) to its bits
// gives the double 1.5 * 2^21 + t * 2^-31 exactly.
constexpr long long ScaledBiasBits = 0x4148000000000000;
constexpr double ScaledBias = 0x1.8p21;

// v = (s * 2^31 + d * w) * 2^-31 for the frames in the even 32-bit lanes, computed exactly
// in 64-bit integers (|value| < 2^48) and converted without a conversion instruction.
QOR_AVX2 inline __m256d InterpolateEven(__m256i first, __m256i difference, __m256i weight) {
    const __m256i scaled = _mm256_sub_epi64(_mm256_mul_epi32(difference, weight),
                                            _mm256_mul_epi32(first, _mm256_set1_epi32(INT32_MIN)));
    const __m256i bits = _mm256_add_epi64(scaled, _mm256_set1_epi64x(ScaledBiasBits));
    return _mm256_sub_pd(_mm256_castsi256_pd(bits), _mm256_set1_pd(ScaledBias));
}

QOR_AVX2 inline __m256d InterpolateOdd(__m256i first, __m256i difference, __m256i weight) {
    return InterpolateEven(_mm256_srli_epi64(first, 32), _mm256_srli_epi64(difference, 32),
                           _mm256_srli_epi64(weight, 32));
}

QOR_AVX2 inline EightValues InterpolateEight(const int16_t* data, uint64_t position, uint64_t delta,
                                             const EightLanes& offsets) {
    const __m256i base = _mm256_set1_epi64x(static_cast<long long>(position));
    const __m256 first = _mm256_castsi256_ps(_mm256_add_epi64(base, offsets.first));
    const __m256 second = _mm256_castsi256_ps(_mm256_add_epi64(base, offsets.second));
    const __m256i fractions = _mm256_castps_si256(_mm256_shuffle_ps(first, second, 0x88));
    const __m256i frames = _mm256_castps_si256(_mm256_shuffle_ps(first, second, 0xDD));
    const uint32_t lowest = LowestFrame(position, delta, 8);
    const __m256i lanes = _mm256_sub_epi32(frames, _mm256_set1_epi32(static_cast<int>(lowest)));
    const __m256i here =
        _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + lowest)));
    const __m256i next =
        _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + lowest + 1)));
    const __m256i values = _mm256_permutevar8x32_epi32(here, lanes);
    const __m256i differences = _mm256_sub_epi32(_mm256_permutevar8x32_epi32(next, lanes), values);
    const __m256i weights = _mm256_srli_epi32(fractions, 1);
    return {InterpolateEven(values, differences, weights),
            InterpolateOdd(values, differences, weights)};
}

// Interpolated values of 4 frames at position base + k * delta, in the order 0, 2, 1, 3
// (offsets gives the four frames' offsets in that order).
QOR_AVX2 inline __m256d InterpolateFour(const int16_t* data, uint64_t position, uint64_t delta,
                                        __m256i offsets) {
    const __m256 lanes = _mm256_castsi256_ps(
        _mm256_add_epi64(_mm256_set1_epi64x(static_cast<long long>(position)), offsets));
    const __m128 low = _mm256_castps256_ps128(lanes);
    const __m128 high = _mm256_extractf128_ps(lanes, 1);
    const __m128i fractions = _mm_castps_si128(_mm_shuffle_ps(low, high, 0x88));
    const __m128i frames = _mm_castps_si128(_mm_shuffle_ps(low, high, 0xDD));
    const uint32_t lowest = LowestFrame(position, delta, 4);
    const __m256i index =
        _mm256_castsi128_si256(_mm_sub_epi32(frames, _mm_set1_epi32(static_cast<int>(lowest))));
    const __m256i here =
        _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + lowest)));
    const __m256i next =
        _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + lowest + 1)));
    const __m128i values = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(here, index));
    const __m128i differences =
        _mm_sub_epi32(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(next, index)), values);
    return Interpolate(values, differences, _mm_srli_epi32(fractions, 1));
}

// Adds four frames' values (in the order 0, 2, 1, 3) times their gains to the four stereo
// frames: the products of each side unpack into the interleaved left and right pairs.
QOR_AVX2 inline void AddFourFrames(float* frames, __m256d values, __m256d leftGains,
                                   __m256d rightGains) {
    const __m256d left = _mm256_mul_pd(values, leftGains);
    const __m256d right = _mm256_mul_pd(values, rightGains);
    const __m256d first =
        _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(frames)), _mm256_unpacklo_pd(left, right));
    const __m256d second =
        _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(frames + 4)), _mm256_unpackhi_pd(left, right));
    _mm_storeu_ps(frames, _mm256_cvtpd_ps(first));
    _mm_storeu_ps(frames + 4, _mm256_cvtpd_ps(second));
}

// The gains of four frames from frame k on, each side in the order 0, 2, 1, 3: steady ones,
// or those a ramp reached after each frame's steps (stored in that order).
struct SteadyGains {
    __m256d left;
    __m256d right;
    QOR_AVX2 __m256d Left(uint32_t) const { return left; }
    QOR_AVX2 __m256d Right(uint32_t) const { return right; }
};

struct RampGains {
    const double* left;  // frame k of each group of four at 4 * (k / 4) + {0, 2, 1, 3}[k % 4]
    const double* right;
    QOR_AVX2 __m256d Left(uint32_t frame) const { return _mm256_load_pd(left + frame); }
    QOR_AVX2 __m256d Right(uint32_t frame) const { return _mm256_load_pd(right + frame); }
};

// Where a frame's gain goes in a ramp's tables.
constexpr uint32_t GainSlot(uint32_t frame) {
    constexpr uint32_t Lane[4] = {0, 2, 1, 3};
    return (frame & ~3u) | Lane[frame & 3];
}

// Mixes the frames in groups; returns how many it mixed (the rest, fewer than a group, is
// left to the caller).
template <typename Gains>
QOR_AVX2 inline uint32_t MixGroups(const int16_t* data, uint64_t base, uint64_t delta,
                                   const Gains& gains, float* destination, uint32_t frames) {
    uint32_t k = 0;
    uint64_t position = base;
    if (IsShortStride(delta, OneFrame)) {
        const EightLanes offsets = EightOffsets(delta);
        for (; k + 8 <= frames; k += 8) {
            const EightValues values = InterpolateEight(data, position, delta, offsets);
            position += 8 * delta;
            float* out = destination + 2 * k;
            AddFourFrames(out, values.low, gains.Left(k), gains.Right(k));
            AddFourFrames(out + 8, values.high, gains.Left(k + 4), gains.Right(k + 4));
        }
    }
    if (IsShortStride(delta, 2 * OneFrame - 1)) {
        const __m256i offsets =
            _mm256_setr_epi64x(0, static_cast<long long>(2 * delta), static_cast<long long>(delta),
                               static_cast<long long>(3 * delta));
        for (; k + 4 <= frames; k += 4) {
            const __m256d values = InterpolateFour(data, position, delta, offsets);
            position += 4 * delta;
            AddFourFrames(destination + 2 * k, values, gains.Left(k), gains.Right(k));
        }
    }
    return k;
}

QOR_AVX2 void MixSteadyAvx2(const SteadyRun& run, float* destination, uint32_t frames) {
    const SteadyGains gains{_mm256_set1_pd(run.leftGain), _mm256_set1_pd(run.rightGain)};
    uint32_t k = MixGroups(run.data, run.base, run.delta, gains, destination, frames);
    const double leftGain = run.leftGain;
    const double rightGain = run.rightGain;
    for (; k < frames; ++k) {
        const double value = InterpolatedValue(run.data, run.base + k * run.delta);
        AddFrame(destination + 2 * k, value * leftGain, value * rightGain);
    }
}

// A ramp's gains go frame by frame into a table (the additions are sequential), then the
// frames are mixed in groups with their own gains.
QOR_AVX2 void MixRampPiece(RampRun& run, float* destination, uint32_t frames) {
    alignas(32) double left[MaxRampFrames];
    alignas(32) double right[MaxRampFrames];
    double leftGain = run.leftGain;
    double rightGain = run.rightGain;
    for (uint32_t k = 0; k < frames; ++k) {
        left[GainSlot(k)] = leftGain;
        right[GainSlot(k)] = rightGain;
        leftGain += run.leftStep;
        rightGain += run.rightStep;
    }
    uint32_t k =
        MixGroups(run.data, run.base, run.delta, RampGains{left, right}, destination, frames);
    for (; k < frames; ++k) {
        const double value = InterpolatedValue(run.data, run.base + k * run.delta);
        AddFrame(destination + 2 * k, value * left[GainSlot(k)], value * right[GainSlot(k)]);
    }
    run.leftGain = leftGain;
    run.rightGain = rightGain;
    run.base += frames * run.delta;
}

QOR_AVX2 void MixRampAvx2(RampRun& run, float* destination, uint32_t frames) {
    while (frames > 0) {
        const uint32_t piece = frames < MaxRampFrames ? frames : MaxRampFrames;
        MixRampPiece(run, destination, piece);
        destination += 2 * piece;
        frames -= piece;
    }
}

}  // namespace

const FrameKernels& Avx2Kernels() {
    static constexpr FrameKernels kernels{"avx2", MixSteadyAvx2, MixRampAvx2};
    return kernels;
}

}  // namespace qor

#endif
