// One ring block: the tick sequencer and the mixer fill the block's floats, tick by tick,
// and the floats become 16-bit samples.
#include "player/output/render_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "player/mixer/frame_kernels.h"
#include "player/mixer/frame_kernels_avx512.h"
#include "player/mixer/mixer.h"
#include "player/output/sample_conversion_avx512.h"
#include "player/sequencer/tick_driver.h"

namespace qor {

namespace {

// Mixes the block's frames; a tick that runs out is followed by the next one, whose length
// is read after AdvanceTick has processed it, so that a tempo change lasts from its own tick.
// Every tick started is shown to the song-end detector when there is one.
void MixBlock(Player& player, float* block) {
    Module& module = *player.renderModule;
    uint32_t left = module.tickSamplesLeft;
    uint32_t done = 0;
    while (done < BlockFrames) {
        if (left == 0) {
            left = StartTick(module, player.sequencer);
            if (player.songEnd != nullptr) player.songEnd->OnTick(module, left);
        }
        const uint32_t chunk = std::min<uint32_t>(left, BlockFrames - done);
        MixDrivenVoices(player.sequencer.voices, DrivenVoices(player.sequencer), block + 2 * done,
                        chunk);
        done += chunk;
        left -= chunk;
    }
    module.tickSamplesLeft = left;
}

}  // namespace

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

void RenderBlock(Player& player) {
    const int32_t block = player.writeBlock;
    float* floats = player.mixArea + static_cast<size_t>(block) * BlockFloats;
    std::memset(floats, 0, BlockFloats * sizeof(float));
    MixBlock(player, floats);
    ConvertBlock(floats, player.ring + static_cast<size_t>(block) * BlockFloats);
    player.writeBlock = block + 1 == RingBlocks ? 0 : block + 1;
}

}  // namespace qor
