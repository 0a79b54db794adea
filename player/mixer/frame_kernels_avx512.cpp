// The per-frame loops with AVX-512 F, BW, DQ and VL (and never FMA: each product and each
// sum is rounded on its own, as in the portable loops).
//
// A voice's frames go in groups of 16, whose positions are 64-bit lane sums in two vectors.
// Each lane's value is interpolated in its own 64-bit lane, exactly in 64-bit integers, and
// converted to a double; the sample values come from one window of the data in registers:
// with a step of at most one frame a group reads at most 17 neighbouring values, below two
// frames at most 32, below four at most 62, fetched by one- or two-table permutes. At steps
// of four frames or more each frame's pair of values is gathered. Every float of the destination is
// widened, added to its product and narrowed again, as one frame at a time. The last frames of a
// run (fewer than a group) are interpolated as a group whose surplus lanes repeat the last frame,
// and added with masked loads and stores.
#if defined(__x86_64__)

#include "player/mixer/frame_kernels_avx512.h"

#include <cstdint>

#include "player/mixer/avx512_intrinsics.h"

#define QOR_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq,avx512vl")))

namespace qor {

namespace {

constexpr uint64_t OneFrame = uint64_t{1} << 32;
constexpr uint32_t GroupFrames = 16;
constexpr uint32_t MaxRampFrames = 128;

bool IsBackwards(uint64_t delta) {
    return static_cast<int64_t>(delta) < 0;
}
uint64_t Magnitude(uint64_t delta) {
    return IsBackwards(delta) ? 0 - delta : delta;
}

// The lane order of a group: the first vector holds frames 0, 4, 1, 5, 2, 6, 3, 7 and the
// second the same frames plus 8, so that a vector's even lanes are frames 0..3 and its odd
// lanes frames 4..7 of its half, in order: duplicating the even or the odd lanes gives the
// values of four consecutive frames, each beside itself, as the destination's interleaved
// pairs take them.
QOR_AVX512 inline __m512i FirstFrames() {
    return _mm512_setr_epi64(0, 4, 1, 5, 2, 6, 3, 7);
}
QOR_AVX512 inline __m512i SecondFrames() {
    return _mm512_setr_epi64(8, 12, 9, 13, 10, 14, 11, 15);
}

// The offsets k * delta of a group's frames, in the lane order.
struct GroupOffsets {
    __m512i first;
    __m512i second;
};

QOR_AVX512 inline GroupOffsets OffsetsOf(uint64_t delta) {
    const __m512i step = _mm512_set1_epi64(static_cast<long long>(delta));
    return {_mm512_mullo_epi64(FirstFrames(), step), _mm512_mullo_epi64(SecondFrames(), step)};
}

// The offsets of a group of count frames (1..16), from those of a whole group: the lanes of
// frames from count on take the offset of frame count - 1, so that they read nothing the
// group's real frames do not.
QOR_AVX512 inline GroupOffsets OffsetsOf(const GroupOffsets& whole, uint64_t delta,
                                         uint32_t count) {
    const __m512i last = _mm512_set1_epi64(static_cast<long long>((count - 1) * delta));
    const __m512i limit = _mm512_set1_epi64(count - 1);
    return {
        _mm512_mask_mov_epi64(whole.first, _mm512_cmpgt_epu64_mask(FirstFrames(), limit), last),
        _mm512_mask_mov_epi64(whole.second, _mm512_cmpgt_epu64_mask(SecondFrames(), limit), last)};
}

// A group's interpolated values in the lane order, each times 2^31 (an integer below 2^48
// in magnitude, so exactly a double).
struct GroupValues {
    __m512d first;
    __m512d second;
};

// s * 2^31 + d * w for the values s and s + d in the even 32-bit lanes and the position's
// fraction f (w = f >> 1) in the low half of each 64-bit lane: exact in 64-bit integers.
QOR_AVX512 inline __m512d Interpolate(__m512i first, __m512i second, __m512i position) {
    const __m512i difference = _mm512_sub_epi32(second, first);
    const __m512i weight = _mm512_srli_epi32(position, 1);
    const __m512i scaled = _mm512_sub_epi64(_mm512_mul_epi32(difference, weight),
                                            _mm512_mul_epi32(first, _mm512_set1_epi32(INT32_MIN)));
    return _mm512_cvtepi64_pd(scaled);
}

// The lanes' frames relative to the window's first value, in the even 32-bit lanes.
QOR_AVX512 inline __m512i FrameOf(__m512i position) {
    return _mm512_srli_epi64(position, 32);
}

QOR_AVX512 inline __m512i LoadSixteen(const int16_t* data) {
    return _mm512_cvtepi16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data)));
}

// Where the group's values come from. Narrow: a step of at most one frame, so 16 frames
// read at most 17 values, held as the 16 values from the lowest frame on and the 16 after
// each. Wide: a step below two frames, so at most 32 values, held as two vectors of 16.
// Wider: a step below four frames, so at most 62 values, held as 64 16-bit values in two
// vectors. A window that would reach past the readable frames starts lower, as far as
// needed (the frames read then lie within the window's last values, as only a backward run
// standing on the sample's end reaches there). Gathered: at larger steps each frame's pair
// of values is fetched on its own, as one 32-bit gather lane.
enum class Window { Narrow, Wide, Wider, Gathered };

constexpr uint32_t WindowValues(Window kind) {
    return kind == Window::Wider ? 64 : kind == Window::Wide ? 32 : 17;
}

// The values of 8 lanes at their positions relative to the window: from the 16 values at
// the window's start (here) and the 16 after each (next).
QOR_AVX512 inline __m512d NarrowValues(__m512i here, __m512i next, __m512i lanes) {
    const __m512i frame = FrameOf(lanes);
    return Interpolate(_mm512_permutexvar_epi32(frame, here), _mm512_permutexvar_epi32(frame, next),
                       lanes);
}

// From the window's 32 values, in two vectors.
QOR_AVX512 inline __m512d WideValues(__m512i low, __m512i high, __m512i lanes) {
    const __m512i frame = FrameOf(lanes);
    const __m512i after = _mm512_add_epi64(frame, _mm512_set1_epi64(1));
    return Interpolate(_mm512_permutex2var_epi32(low, frame, high),
                       _mm512_permutex2var_epi32(low, after, high), lanes);
}

// Lanes whose low 32 bits hold a frame's two values, the first in the low half: the values
// as Interpolate takes them.
QOR_AVX512 inline __m512d PairValues(__m512i pairs, __m512i lanes) {
    return Interpolate(_mm512_srai_epi32(_mm512_slli_epi32(pairs, 16), 16),
                       _mm512_srai_epi32(pairs, 16), lanes);
}

// From the window's 64 16-bit values, in two vectors: each lane's frame (below 64, in the
// low 16 bits of the position's high half) is copied into its first two 16-bit lanes, the
// second one plus 1, which then index the frame's two values.
QOR_AVX512 inline __m512d WiderValues(__m512i low, __m512i high, __m512i lanes) {
    const __m512i copies = _mm512_set4_epi32(-1, 0x0D0C0D0C, -1, 0x05040504);
    const __m512i indices =
        _mm512_add_epi16(_mm512_shuffle_epi8(lanes, copies), _mm512_set1_epi64(0x10000));
    return PairValues(_mm512_permutex2var_epi16(low, indices, high), lanes);
}

// From each lane's pair of values, gathered at its absolute position.
QOR_AVX512 inline __m512d GatheredValues(const int16_t* data, __m512i lanes) {
    return PairValues(_mm512_cvtepu32_epi64(_mm512_i64gather_epi32(FrameOf(lanes), data, 2)),
                      lanes);
}

template <Window Kind>
QOR_AVX512 inline GroupValues InterpolateGroup(const int16_t* data, uint32_t readable,
                                               uint64_t position, uint64_t delta, uint32_t count,
                                               const GroupOffsets& offsets) {
    // The lanes' positions relative to the window's first frame: their high halves are the
    // permute indices, their low halves the fractions (the same as those of the absolute
    // positions).
    uint32_t start = 0;
    if constexpr (Kind != Window::Gathered) {
        const uint64_t lowest = IsBackwards(delta) ? position + (count - 1) * delta : position;
        const uint32_t lastStart = readable - WindowValues(Kind);
        start = static_cast<uint32_t>(lowest >> 32) < lastStart
                    ? static_cast<uint32_t>(lowest >> 32)
                    : lastStart;
    }
    const __m512i base =
        _mm512_set1_epi64(static_cast<long long>(position - (uint64_t{start} << 32)));
    const __m512i first = _mm512_add_epi64(base, offsets.first);
    const __m512i second = _mm512_add_epi64(base, offsets.second);
    if constexpr (Kind == Window::Gathered) {
        return {GatheredValues(data, first), GatheredValues(data, second)};
    } else if constexpr (Kind == Window::Wider) {
        const __m512i low = _mm512_loadu_si512(data + start);
        const __m512i high = _mm512_loadu_si512(data + start + 32);
        return {WiderValues(low, high, first), WiderValues(low, high, second)};
    } else if constexpr (Kind == Window::Wide) {
        const __m512i low = LoadSixteen(data + start);
        const __m512i high = LoadSixteen(data + start + 16);
        return {WideValues(low, high, first), WideValues(low, high, second)};
    } else {
        const __m512i here = LoadSixteen(data + start);
        const __m512i next = LoadSixteen(data + start + 1);
        return {NarrowValues(here, next, first), NarrowValues(here, next, second)};
    }
}

// The four stereo frames of a quarter of a group: each frame's value twice, once for each
// side. The even lanes of a half hold its first quarter, the odd lanes its second.
QOR_AVX512 inline __m512d EvenQuarter(__m512d half) {
    return _mm512_movedup_pd(half);
}
QOR_AVX512 inline __m512d OddQuarter(__m512d half) {
    return _mm512_permute_pd(half, 0xFF);
}

// Adds four stereo frames' products (each value times its gain) to the eight floats.
QOR_AVX512 inline void AddFourFrames(float* frames, __m512d values, __m512d gains) {
    const __m512d sum =
        _mm512_add_pd(_mm512_cvtps_pd(_mm256_loadu_ps(frames)), _mm512_mul_pd(values, gains));
    _mm256_storeu_ps(frames, _mm512_cvtpd_ps(sum));
}

// The same for the floats of mask only; the others are neither read nor written.
QOR_AVX512 inline void AddSomeFloats(float* frames, __m512d values, __m512d gains, __mmask8 mask) {
    const __m512d sum = _mm512_add_pd(_mm512_cvtps_pd(_mm256_maskz_loadu_ps(mask, frames)),
                                      _mm512_mul_pd(values, gains));
    _mm256_mask_storeu_ps(frames, mask, _mm512_cvtpd_ps(sum));
}

// The gains of the frames of a run, group by group, as the destination's interleaved pairs
// take them: Quarter(q) holds the left and right gains of frames 4q..4q + 3 of the group at
// hand; Next moves them on to the following group. Values scales the group's values (times
// 2^31) to what the gains multiply.
//
// Steady gains are single-precision numbers, so their products with 2^-31 are exact and the
// scale is folded into them: v * 2^31 * (g * 2^-31) is the same double product as v * g.
struct SteadyGains {
    __m512d both;

    QOR_AVX512 SteadyGains(float left, float right)
        : both(_mm512_mul_pd(_mm512_setr_pd(left, right, left, right, left, right, left, right),
                             _mm512_set1_pd(0x1p-31))) {}
    QOR_AVX512 __m512d Quarter(int) const { return both; }
    QOR_AVX512 static GroupValues Values(const GroupValues& values) { return values; }
    void Next() {}
};

// A ramp's values are scaled back exactly (an integer below 2^48 times 2^-31) before they
// meet the gains, whatever those are.
QOR_AVX512 inline GroupValues ScaledBack(const GroupValues& values) {
    const __m512d scale = _mm512_set1_pd(0x1p-31);
    return {_mm512_mul_pd(values.first, scale), _mm512_mul_pd(values.second, scale)};
}

// A ramp whose every addition is exact: the gain of frame k is exactly first + k * step
// (k * step is exact too: k < 2^8 and a step has 24 significant bits), and so is every sum
// on the way to it. The lanes' gains of a group's 16 frames are worked out once; each
// following group adds 16 steps to them, which lands on the same exact values. The lanes
// hold the gains times 2^-31, also exact (a power of two, far from the smallest doubles), so
// that the values need no scaling back, as with steady gains.
struct ExactRampGains {
    double leftFirst;
    double rightFirst;
    double leftStep;
    double rightStep;
    __m512d first;
    __m512d second;
    __m512d third;
    __m512d fourth;
    __m512d groupStep;

    QOR_AVX512 ExactRampGains(double left, double right, double leftSteps, double rightSteps)
        : leftFirst(left),
          rightFirst(right),
          leftStep(leftSteps),
          rightStep(rightSteps),
          first(Lanes(left, right, leftSteps, rightSteps, 0)),
          second(Lanes(left, right, leftSteps, rightSteps, 4)),
          third(Lanes(left, right, leftSteps, rightSteps, 8)),
          fourth(Lanes(left, right, leftSteps, rightSteps, 12)),
          groupStep(
              _mm512_mul_pd(_mm512_set1_pd(GroupFrames * 0x1p-31), Pairs(leftSteps, rightSteps))) {}

    QOR_AVX512 static __m512d Pairs(double left, double right) {
        return _mm512_setr_pd(left, right, left, right, left, right, left, right);
    }
    // The scaled gains of frames k..k + 3, each beside its right one.
    QOR_AVX512 static __m512d Lanes(double left, double right, double leftSteps, double rightSteps,
                                    double k) {
        const __m512d frames =
            _mm512_add_pd(_mm512_set1_pd(k), _mm512_setr_pd(0, 0, 1, 1, 2, 2, 3, 3));
        const __m512d scale = _mm512_set1_pd(0x1p-31);
        return _mm512_add_pd(
            _mm512_mul_pd(Pairs(left, right), scale),
            _mm512_mul_pd(frames, _mm512_mul_pd(Pairs(leftSteps, rightSteps), scale)));
    }
    QOR_AVX512 __m512d Quarter(int quarter) const {
        return quarter == 0 ? first : quarter == 1 ? second : quarter == 2 ? third : fourth;
    }
    QOR_AVX512 static GroupValues Values(const GroupValues& values) { return values; }
    QOR_AVX512 void Next() {
        first = _mm512_add_pd(first, groupStep);
        second = _mm512_add_pd(second, groupStep);
        third = _mm512_add_pd(third, groupStep);
        fourth = _mm512_add_pd(fourth, groupStep);
    }
    double Left(uint32_t k) const { return leftFirst + static_cast<double>(k) * leftStep; }
    double Right(uint32_t k) const { return rightFirst + static_cast<double>(k) * rightStep; }
};

// Any other ramp: the gains of each frame, added up one after another into a table of
// left and right pairs in frame order.
struct TabledRampGains {
    const double* pairs;

    QOR_AVX512 __m512d Quarter(int quarter) const { return _mm512_loadu_pd(pairs + 8 * quarter); }
    QOR_AVX512 static GroupValues Values(const GroupValues& values) { return ScaledBack(values); }
    void Next() { pairs += 2 * GroupFrames; }
};

template <typename Gains>
QOR_AVX512 inline void AddGroup(float* frames, const GroupValues& group, const Gains& gains) {
    const GroupValues values = Gains::Values(group);
    AddFourFrames(frames, EvenQuarter(values.first), gains.Quarter(0));
    AddFourFrames(frames + 8, OddQuarter(values.first), gains.Quarter(1));
    AddFourFrames(frames + 16, EvenQuarter(values.second), gains.Quarter(2));
    AddFourFrames(frames + 24, OddQuarter(values.second), gains.Quarter(3));
}

// The floats of a quarter of a group of count frames (1..15) that belong to its frames.
inline __mmask8 QuarterMask(uint32_t count, uint32_t quarter) {
    const uint32_t floats = 2 * count - 8 * quarter;
    return static_cast<__mmask8>(floats >= 8 ? 0xFFu : (1u << floats) - 1);
}

// The last frames of a run (count below 16), interpolated as a group whose surplus lanes
// repeat the last frame, added with the gains of the group at hand; the surplus lanes are
// left out of the destination.
template <typename Gains>
QOR_AVX512 inline void AddTail(float* frames, const GroupValues& group, const Gains& gains,
                               uint32_t count) {
    const GroupValues values = Gains::Values(group);
    AddSomeFloats(frames, EvenQuarter(values.first), gains.Quarter(0), QuarterMask(count, 0));
    if (count <= 4) return;
    AddSomeFloats(frames + 8, OddQuarter(values.first), gains.Quarter(1), QuarterMask(count, 1));
    if (count <= 8) return;
    AddSomeFloats(frames + 16, EvenQuarter(values.second), gains.Quarter(2), QuarterMask(count, 2));
    if (count <= 12) return;
    AddSomeFloats(frames + 24, OddQuarter(values.second), gains.Quarter(3), QuarterMask(count, 3));
}

// Groups of 16 with one kind of window, then the rest (fewer than 16) as a tail. The gains
// are copied first: the destination's unaligned stores may alias any memory, so gains read
// through the reference would be loaded again for every group.
template <Window Kind, typename Gains>
QOR_AVX512 inline void MixGroups(const int16_t* data, uint32_t readable, uint64_t position,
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
    const uint32_t count = frames - k;
    AddTail(destination + 2 * k,
            InterpolateGroup<Kind>(data, readable, position, delta, count,
                                   OffsetsOf(offsets, delta, count)),
            gains, count);
}

template <typename Gains>
QOR_AVX512 void MixFrames(const int16_t* data, uint32_t readable, uint64_t base, uint64_t delta,
                          const Gains& gains, float* destination, uint32_t frames) {
    const uint64_t stride = Magnitude(delta);
    if (stride <= OneFrame && readable >= WindowValues(Window::Narrow))
        MixGroups<Window::Narrow>(data, readable, base, delta, gains, destination, frames);
    else if (stride < 2 * OneFrame && readable >= WindowValues(Window::Wide))
        MixGroups<Window::Wide>(data, readable, base, delta, gains, destination, frames);
    else if (stride < 4 * OneFrame && readable >= WindowValues(Window::Wider))
        MixGroups<Window::Wider>(data, readable, base, delta, gains, destination, frames);
    else
        MixGroups<Window::Gathered>(data, readable, base, delta, gains, destination, frames);
}

QOR_AVX512 void MixSteadyAvx512(const SteadyRun& run, float* destination, uint32_t frames) {
    MixFrames(run.data, run.readable, run.base, run.delta, SteadyGains{run.leftGain, run.rightGain},
              destination, frames);
}

QOR_AVX512 void MixTabledRamp(RampRun& run, float* destination, uint32_t frames) {
    // A last, partial group reads the gains of a whole group.
    double pairs[2 * (MaxRampFrames + GroupFrames)] = {};
    for (uint32_t k = 0; k < frames; ++k) {
        pairs[2 * k] = run.leftGain;
        pairs[2 * k + 1] = run.rightGain;
        run.leftGain += run.leftStep;
        run.rightGain += run.rightStep;
    }
    MixFrames(run.data, run.readable, run.base, run.delta, TabledRampGains{pairs}, destination,
              frames);
}

QOR_AVX512 void MixRampAvx512(RampRun& run, float* destination, uint32_t frames) {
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

const FrameKernels& Avx512Kernels() {
    static constexpr FrameKernels kernels{"avx512", MixSteadyAvx512, MixRampAvx512};
    return kernels;
}

}  // namespace qor

#endif
