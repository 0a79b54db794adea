// The per-frame loops with AVX2 (and never FMA: each product and each sum is rounded on
// its own, as in the portable loops).
//
// A voice's frames go in groups of 8. A group's positions are 64-bit lane sums. With a step
// of at most one frame the group reads at most 9 neighbouring sample values, with a step
// below two frames at most 16: one or two loads and in-register permutes fetch each frame's
// pair without a gather. The interpolated values are computed exactly in 64-bit integers;
// every float of the destination is widened, added to its product and narrowed again, as
// one frame at a time. The last frames of a run (fewer than a group) are interpolated as a
// group whose surplus lanes repeat the last frame, and added with masked loads and stores.
// At steps of two frames or more each frame's pair of values is gathered.
#if defined(__x86_64__)

#include "player/mixer/frame_kernels_avx2.h"

#include <immintrin.h>

#include <cstdint>

#define QOR_AVX2 __attribute__((target("avx2")))

namespace qor {

namespace {

constexpr uint64_t OneFrame = uint64_t{1} << 32;
constexpr uint32_t GroupFrames = 8;
constexpr uint32_t MaxRampFrames = 128;

bool IsBackwards(uint64_t delta) {
    return static_cast<int64_t>(delta) < 0;
}
uint64_t Magnitude(uint64_t delta) {
    return IsBackwards(delta) ? 0 - delta : delta;
}

// The lane order of a group. In 32-bit lanes the frames are 0, 4, 2, 6, 1, 5, 3, 7, so that
// the even lanes hold frames 0, 2, 1, 3 and the odd ones 4, 6, 5, 7: the order in which four
// frames' products of each side unpack into the destination's interleaved pairs. The
// interpolated values come as two vectors of doubles in those two orders.
//
// The offsets k * delta of a group's frames as two vectors of 64-bit lanes, frames
// (0, 4, 1, 5) and (2, 6, 3, 7). In a group of fewer than 8 frames the frames from its count
// on repeat its last frame, so that they read nothing the group's real frames do not.
struct GroupOffsets {
    __m256i first;
    __m256i second;
};

QOR_AVX2 inline GroupOffsets OffsetsOf(uint64_t delta) {
    const auto at = [delta](uint64_t k) { return static_cast<long long>(k * delta); };
    return {_mm256_setr_epi64x(at(0), at(4), at(1), at(5)),
            _mm256_setr_epi64x(at(2), at(6), at(3), at(7))};
}

// The offsets of a group of count frames (1..8), from those of a whole group: the lanes of
// frames from count on take the offset of frame count - 1.
QOR_AVX2 inline __m256i ClampedOffsets(__m256i offsets, __m256i frames, uint64_t delta,
                                       uint32_t count) {
    const __m256i beyond = _mm256_cmpgt_epi64(frames, _mm256_set1_epi64x(count - 1));
    return _mm256_blendv_epi8(
        offsets, _mm256_set1_epi64x(static_cast<long long>((count - 1) * delta)), beyond);
}

QOR_AVX2 inline GroupOffsets OffsetsOf(const GroupOffsets& whole, uint64_t delta, uint32_t count) {
    return {ClampedOffsets(whole.first, _mm256_setr_epi64x(0, 4, 1, 5), delta, count),
            ClampedOffsets(whole.second, _mm256_setr_epi64x(2, 6, 3, 7), delta, count)};
}

// Interpolated values of a group: frames 0, 2, 1, 3 in low, 4, 6, 5, 7 in high.
struct GroupValues {
    __m256d low;
    __m256d high;
};

// 1.5 * 2^21: its last unit is 2^-31, so adding a 64-bit integer t (|t| < 2^51) to its bits
// gives the double 1.5 * 2^21 + t * 2^-31 exactly.
constexpr long long ScaledBiasBits = 0x4148000000000000;
constexpr double ScaledBias = 0x1.8p21;

// v = (s * 2^31 + d * w) * 2^-31 for the frames in the even 32-bit lanes, computed exactly
// in 64-bit integers (|s * 2^31 + d * w| < 2^48) and turned into doubles by the bias.
QOR_AVX2 inline __m256d InterpolateEven(__m256i first, __m256i difference, __m256i weight) {
    const __m256i scaled = _mm256_sub_epi64(_mm256_mul_epi32(difference, weight),
                                            _mm256_mul_epi32(first, _mm256_set1_epi32(INT32_MIN)));
    const __m256i bits = _mm256_add_epi64(scaled, _mm256_set1_epi64x(ScaledBiasBits));
    return _mm256_sub_pd(_mm256_castsi256_pd(bits), _mm256_set1_pd(ScaledBias));
}

QOR_AVX2 inline GroupValues Interpolate(__m256i first, __m256i second, __m256i fractions) {
    const __m256i difference = _mm256_sub_epi32(second, first);
    const __m256i weight = _mm256_srli_epi32(fractions, 1);
    return {InterpolateEven(first, difference, weight),
            InterpolateEven(_mm256_srli_epi64(first, 32), _mm256_srli_epi64(difference, 32),
                            _mm256_srli_epi64(weight, 32))};
}

QOR_AVX2 inline __m256i LoadEight(const int16_t* data) {
    return _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data)));
}

// The values at index (0..15) of a table of 16 held as two vectors of 8.
QOR_AVX2 inline __m256i SelectOfSixteen(__m256i low, __m256i high, __m256i index) {
    const __m256i inHigh = _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7));
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(low, index),
                              _mm256_permutevar8x32_epi32(high, index), inHigh);
}

// The group's interpolated values. Narrow: the frames span at most 8 sample values (a step
// of at most one frame, or at most 4 distinct frames below two), read as the 8 values from
// the lowest frame on and the 8 after each. Wide: 8 frames at a step below two frames span
// at most 15 values, read as 16. A window that would reach past the readable frames starts
// lower, as far as needed (the frames read lie within the last 9 readable ones then, as
// only a backward run standing on the sample's end reaches there). Gathered: at larger steps
// each frame's pair of values is fetched on its own, as one 32-bit gather lane.
enum class Window { Narrow, Wide, Gathered };

template <Window Kind>
QOR_AVX2 inline GroupValues InterpolateGroup(const int16_t* data, uint32_t readable,
                                             uint64_t position, uint64_t delta, uint32_t count,
                                             const GroupOffsets& offsets) {
    // The lanes' positions relative to the window's first frame: their high halves are the
    // permute indices, their low halves the fractions (the same as those of the absolute
    // positions).
    uint32_t start = 0;
    if constexpr (Kind != Window::Gathered) {
        const uint64_t lowest = IsBackwards(delta) ? position + (count - 1) * delta : position;
        const uint32_t lastStart = readable - (Kind == Window::Wide ? 16 : 9);
        start = static_cast<uint32_t>(lowest >> 32) < lastStart
                    ? static_cast<uint32_t>(lowest >> 32)
                    : lastStart;
    }
    const __m256i base =
        _mm256_set1_epi64x(static_cast<long long>(position - (uint64_t{start} << 32)));
    const __m256 first = _mm256_castsi256_ps(_mm256_add_epi64(base, offsets.first));
    const __m256 second = _mm256_castsi256_ps(_mm256_add_epi64(base, offsets.second));
    const __m256i fractions = _mm256_castps_si256(_mm256_shuffle_ps(first, second, 0x88));
    const __m256i index = _mm256_castps_si256(_mm256_shuffle_ps(first, second, 0xDD));
    if constexpr (Kind == Window::Gathered) {
        const __m256i pairs =
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(data), index, sizeof(int16_t));
        return Interpolate(_mm256_srai_epi32(_mm256_slli_epi32(pairs, 16), 16),
                           _mm256_srai_epi32(pairs, 16), fractions);
    } else if constexpr (Kind == Window::Wide) {
        const __m256i low = LoadEight(data + start);
        const __m256i high = LoadEight(data + start + 8);
        return Interpolate(
            SelectOfSixteen(low, high, index),
            SelectOfSixteen(low, high, _mm256_add_epi32(index, _mm256_set1_epi32(1))), fractions);
    } else {
        return Interpolate(_mm256_permutevar8x32_epi32(LoadEight(data + start), index),
                           _mm256_permutevar8x32_epi32(LoadEight(data + start + 1), index),
                           fractions);
    }
}

// Adds four frames' values (in the order 0, 2, 1, 3) times their gains (in the same order)
// to four stereo frames: each side's products unpack into the interleaved pairs.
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

// The gains of the frames of a run, group by group: for the group at hand (from frame k),
// each side's gains of frames k + (0, 2, 1, 3) (Low) and k + (4, 6, 5, 7) (High); Next moves
// them on to the following group.
struct SteadyGains {
    double left;
    double right;

    QOR_AVX2 __m256d LeftLow() const { return _mm256_set1_pd(left); }
    QOR_AVX2 __m256d LeftHigh() const { return _mm256_set1_pd(left); }
    QOR_AVX2 __m256d RightLow() const { return _mm256_set1_pd(right); }
    QOR_AVX2 __m256d RightHigh() const { return _mm256_set1_pd(right); }
    void Next() {}
};

// A ramp whose every addition is exact: the gain of frame k is exactly first + k * step
// (k * step is exact too: k < 2^8 and a step has 24 significant bits), and so is every sum
// on the way to it. The lanes' gains of frames 0, 2, 1, 3 and 4, 6, 5, 7 are worked out
// once; each following group adds 8 steps to them, which lands on the same exact values.
struct ExactRampGains {
    double leftFirst;
    double rightFirst;
    double leftStep;
    double rightStep;
    __m256d leftLow;
    __m256d leftHigh;
    __m256d rightLow;
    __m256d rightHigh;
    __m256d leftGroupStep;
    __m256d rightGroupStep;

    QOR_AVX2 ExactRampGains(double left, double right, double leftSteps, double rightSteps)
        : leftFirst(left),
          rightFirst(right),
          leftStep(leftSteps),
          rightStep(rightSteps),
          leftLow(Lanes(left, leftSteps, _mm256_setr_pd(0, 2, 1, 3))),
          leftHigh(Lanes(left, leftSteps, _mm256_setr_pd(4, 6, 5, 7))),
          rightLow(Lanes(right, rightSteps, _mm256_setr_pd(0, 2, 1, 3))),
          rightHigh(Lanes(right, rightSteps, _mm256_setr_pd(4, 6, 5, 7))),
          leftGroupStep(_mm256_set1_pd(GroupFrames * leftSteps)),
          rightGroupStep(_mm256_set1_pd(GroupFrames * rightSteps)) {}

    QOR_AVX2 static __m256d Lanes(double first, double step, __m256d frames) {
        return _mm256_add_pd(_mm256_set1_pd(first), _mm256_mul_pd(frames, _mm256_set1_pd(step)));
    }
    QOR_AVX2 __m256d LeftLow() const { return leftLow; }
    QOR_AVX2 __m256d LeftHigh() const { return leftHigh; }
    QOR_AVX2 __m256d RightLow() const { return rightLow; }
    QOR_AVX2 __m256d RightHigh() const { return rightHigh; }
    QOR_AVX2 void Next() {
        leftLow = _mm256_add_pd(leftLow, leftGroupStep);
        leftHigh = _mm256_add_pd(leftHigh, leftGroupStep);
        rightLow = _mm256_add_pd(rightLow, rightGroupStep);
        rightHigh = _mm256_add_pd(rightHigh, rightGroupStep);
    }
    double Left(uint32_t k) const { return leftFirst + static_cast<double>(k) * leftStep; }
    double Right(uint32_t k) const { return rightFirst + static_cast<double>(k) * rightStep; }
};

// Any other ramp: the gains of each frame, added up one after another into tables.
struct TabledRampGains {
    const double* left;
    const double* right;

    // Frames (0, 2, 1, 3) from a table in frame order.
    QOR_AVX2 static __m256d Four(const double* table) {
        return _mm256_permute4x64_pd(_mm256_loadu_pd(table), 0xD8);
    }
    QOR_AVX2 __m256d LeftLow() const { return Four(left); }
    QOR_AVX2 __m256d LeftHigh() const { return Four(left + 4); }
    QOR_AVX2 __m256d RightLow() const { return Four(right); }
    QOR_AVX2 __m256d RightHigh() const { return Four(right + 4); }
    void Next() {
        left += GroupFrames;
        right += GroupFrames;
    }
};

template <typename Gains>
QOR_AVX2 inline void AddGroup(float* frames, const GroupValues& values, const Gains& gains) {
    AddFourFrames(frames, values.low, gains.LeftLow(), gains.RightLow());
    AddFourFrames(frames + 8, values.high, gains.LeftHigh(), gains.RightHigh());
}

// Adds the first count (0..4) of four frames, as AddFourFrames does; the floats of the
// others are neither read nor written (masked loads and stores touch only their lanes).
QOR_AVX2 inline void AddSomeOfFourFrames(float* frames, __m256d values, __m256d leftGains,
                                         __m256d rightGains, int count) {
    const __m128i real = _mm_set1_epi32(count);
    const __m128i firstMask = _mm_cmpgt_epi32(real, _mm_setr_epi32(0, 0, 1, 1));
    const __m128i secondMask = _mm_cmpgt_epi32(real, _mm_setr_epi32(2, 2, 3, 3));
    const __m256d left = _mm256_mul_pd(values, leftGains);
    const __m256d right = _mm256_mul_pd(values, rightGains);
    const __m256d first = _mm256_add_pd(_mm256_cvtps_pd(_mm_maskload_ps(frames, firstMask)),
                                        _mm256_unpacklo_pd(left, right));
    const __m256d second = _mm256_add_pd(_mm256_cvtps_pd(_mm_maskload_ps(frames + 4, secondMask)),
                                         _mm256_unpackhi_pd(left, right));
    _mm_maskstore_ps(frames, firstMask, _mm256_cvtpd_ps(first));
    _mm_maskstore_ps(frames + 4, secondMask, _mm256_cvtpd_ps(second));
}

// The last frames of a run (count below 8), interpolated as a group whose surplus lanes
// repeat the last frame, added with the gains of the group at hand; the surplus lanes are
// left out of the destination.
template <typename Gains>
QOR_AVX2 inline void AddTail(float* frames, const GroupValues& group, const Gains& gains,
                             uint32_t count) {
    const int first = count < 4 ? static_cast<int>(count) : 4;
    AddSomeOfFourFrames(frames, group.low, gains.LeftLow(), gains.RightLow(), first);
    if (count > 4)
        AddSomeOfFourFrames(frames + 8, group.high, gains.LeftHigh(), gains.RightHigh(),
                            static_cast<int>(count) - 4);
}

// The values of a tail of count frames. At a wide step each half of it (four frames, which
// span at most 7 values) is read as a narrow group: frames 0, 2, 1, 3 of the second half are
// frames 4, 6, 5, 7 of the tail. Whole: the offsets of a whole group.
template <Window Kind>
[[gnu::always_inline]] QOR_AVX2 inline GroupValues InterpolateTail(const int16_t* data,
                                                                   uint32_t readable,
                                                                   uint64_t position,
                                                                   uint64_t delta, uint32_t count,
                                                                   const GroupOffsets& whole) {
    if constexpr (Kind == Window::Wide) {
        const uint32_t firstCount = count < 4 ? count : 4;
        GroupValues values{
            InterpolateGroup<Window::Narrow>(data, readable, position, delta, firstCount,
                                             OffsetsOf(whole, delta, firstCount))
                .low,
            _mm256_setzero_pd()};
        if (count > 4)
            values.high =
                InterpolateGroup<Window::Narrow>(data, readable, position + 4 * delta, delta,
                                                 count - 4, OffsetsOf(whole, delta, count - 4))
                    .low;
        return values;
    } else {
        return InterpolateGroup<Kind>(data, readable, position, delta, count,
                                      OffsetsOf(whole, delta, count));
    }
}

// Groups of 8 with one kind of window, then the rest (fewer than 8) as a tail. The gains
// are copied first: the destination's unaligned stores may alias any memory, so gains read
// through the reference would be loaded again for every group.
template <Window Kind, typename Gains>
QOR_AVX2 inline void MixGroups(const int16_t* data, uint32_t readable, uint64_t position,
                               uint64_t delta, const Gains& sharedGains, float* destination,
                               uint32_t frames) {
    Gains gains = sharedGains;
    const GroupOffsets offsets = OffsetsOf(delta);
    uint32_t k = 0;
    for (; k + GroupFrames <= frames; k += GroupFrames, position += GroupFrames * delta) {
        AddGroup(destination + 2 * k,
                 InterpolateGroup<Kind>(data, readable, position, delta, GroupFrames, offsets),
                 gains);
        gains.Next();
    }
    if (k == frames) return;
    AddTail(destination + 2 * k,
            InterpolateTail<Kind>(data, readable, position, delta, frames - k, offsets), gains,
            frames - k);
}

template <typename Gains>
QOR_AVX2 void MixFrames(const int16_t* data, uint32_t readable, uint64_t base, uint64_t delta,
                        const Gains& gains, float* destination, uint32_t frames) {
    const uint64_t stride = Magnitude(delta);
    if (stride <= OneFrame)
        MixGroups<Window::Narrow>(data, readable, base, delta, gains, destination, frames);
    else if (stride < 2 * OneFrame && readable >= 16)
        MixGroups<Window::Wide>(data, readable, base, delta, gains, destination, frames);
    else
        MixGroups<Window::Gathered>(data, readable, base, delta, gains, destination, frames);
}

QOR_AVX2 void MixSteadyAvx2(const SteadyRun& run, float* destination, uint32_t frames) {
    MixFrames(run.data, run.readable, run.base, run.delta, SteadyGains{run.leftGain, run.rightGain},
              destination, frames);
}

QOR_AVX2 void MixTabledRamp(RampRun& run, float* destination, uint32_t frames) {
    // A last, partial group reads the gains of a whole group.
    double left[MaxRampFrames + GroupFrames] = {};
    double right[MaxRampFrames + GroupFrames] = {};
    for (uint32_t k = 0; k < frames; ++k) {
        left[k] = run.leftGain;
        right[k] = run.rightGain;
        run.leftGain += run.leftStep;
        run.rightGain += run.rightStep;
    }
    MixFrames(run.data, run.readable, run.base, run.delta, TabledRampGains{left, right},
              destination, frames);
}

QOR_AVX2 void MixRampAvx2(RampRun& run, float* destination, uint32_t frames) {
    if (run.exactSteps && frames <= MaxRampFrames) {
        const ExactRampGains gains{run.leftGain, run.rightGain, run.leftStep, run.rightStep};
        MixFrames(run.data, run.readable, run.base, run.delta, gains, destination, frames);
        run.leftGain = gains.Left(frames);
        run.rightGain = gains.Right(frames);
        return;
    }
    for (uint32_t done = 0; done < frames;) {
        const uint32_t piece = frames - done < MaxRampFrames ? frames - done : MaxRampFrames;
        RampRun part = run;
        part.base = run.base + done * run.delta;
        MixTabledRamp(part, destination + 2 * done, piece);
        run.leftGain = part.leftGain;
        run.rightGain = part.rightGain;
        done += piece;
    }
}

}  // namespace

const FrameKernels& Avx2Kernels() {
    static constexpr FrameKernels kernels{"avx2", MixSteadyAvx2, MixRampAvx2};
    return kernels;
}

}  // namespace qor

#endif
