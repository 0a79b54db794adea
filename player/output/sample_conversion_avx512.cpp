/*
 * Clamps, rounds and narrows sixteen floats per pass, then finishes a shorter remainder under a
 * lane mask.
 */
#if defined(__x86_64__)

#include "player/output/sample_conversion_avx512.h"

#include "player/mixer/avx512_intrinsics.h"

#define QOR_AVX512 __attribute__((target("avx512f")))

namespace qor {

namespace {

// The maximum's second operand is its result when the first is a NaN: -32768.
QOR_AVX512 inline __m512i Clamped(__m512 values) {
    // Clamping has to come first: a float too large for 32 bits converts to the lowest integer and
    // would end as -32768.
    return _mm512_cvtps_epi32(
        _mm512_min_ps(_mm512_max_ps(values, _mm512_set1_ps(-32768.0f)), _mm512_set1_ps(32767.0f)));
}

}  // namespace

QOR_AVX512 void ConvertSamplesAvx512(const float* floats, int16_t* samples, size_t count) {
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(samples + i),
                            _mm512_cvtsepi32_epi16(Clamped(_mm512_loadu_ps(floats + i))));
    if (i == count) return;
    // Here 1 to 15 samples remain; with five left the mask is 31, so only lanes 0 to 4 touch
    // memory.
    const __mmask16 rest = static_cast<__mmask16>((1u << (count - i)) - 1);
    _mm512_mask_cvtsepi32_storeu_epi16(samples + i, rest,
                                       Clamped(_mm512_maskz_loadu_ps(rest, floats + i)));
}

}  // namespace qor

#endif
