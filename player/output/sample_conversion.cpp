// The conversion of the mixed floats to 16-bit samples, eight or sixteen at a time where the
// processor has the instructions.
#include "player/output/sample_conversion.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "player/mixer/frame_kernels.h"
#include "player/mixer/frame_kernels_avx512.h"
#include "player/output/sample_conversion_avx512.h"

namespace qor {

// A NaN (which mixing never produces) gives -32768, as the four-at-a-time conversion does.
int16_t ConvertSample(float value) {
    const float rounded = std::nearbyint(value);
    if (rounded >= 32767.0f) return 32767;
    if (!(rounded > -32768.0f)) return -32768;
    return static_cast<int16_t>(rounded);
}

// With SSE2, eight at a time (sixteen with AVX-512 where the player mixes with the AVX-512
// loops): clamped to -32768..32767 first (the same result as saturating after rounding), then
// rounded half to even by the conversion instruction in the default rounding mode, as nearbyint
// rounds.
void ConvertSamples(const float* floats, int16_t* samples, size_t count) {
#if defined(__x86_64__)
    if (&SelectedKernels() == &Avx512Kernels()) {
        ConvertSamplesAvx512(floats, samples, count);
        return;
    }
#endif
    size_t i = 0;
#if defined(__SSE2__)
    const __m128 low = _mm_set1_ps(-32768.0f);
    const __m128 high = _mm_set1_ps(32767.0f);
    for (; i + 8 <= count; i += 8) {
        const __m128i first =
            _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(floats + i), low), high));
        const __m128i second =
            _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(_mm_loadu_ps(floats + i + 4), low), high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + i), _mm_packs_epi32(first, second));
    }
#endif
    for (; i < count; ++i) samples[i] = ConvertSample(floats[i]);
}

void ConvertBlock(const float* floats, int16_t* samples) {
    ConvertSamples(floats, samples, BlockFloats);
}

}  // namespace qor
