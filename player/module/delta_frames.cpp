// Running sums of the stored differences. The scalar sum is a chain of one addition per
// frame; with SSE2 (every x86-64 processor) a block of 16 or 8 values is summed in four
// or three shifted additions and the block's carry-in added once, several times faster on
// the megabytes of a large module.
#include "player/module/delta_frames.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qor {

namespace {

uint16_t LittleEndian16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

void AddUpEightBitDeltas(int16_t* frames, const uint8_t* stored, uint32_t count) {
    uint32_t k = 0;
    uint8_t sum = 0;
#if defined(__SSE2__)
    // The sum modulo 256 in each byte lane; a frame is its lane's byte in the high half of
    // a 16-bit lane. Block k writes frame bytes 2k..2k+31, below the stored bytes of every
    // later block (from count + k + 16 on), once its own 16 have been loaded.
    __m128i carry = _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    for (; k + 16 <= count; k += 16) {
        __m128i values;
        std::memcpy(&values, stored + k, sizeof values);
        values = _mm_add_epi8(values, _mm_slli_si128(values, 1));
        values = _mm_add_epi8(values, _mm_slli_si128(values, 2));
        values = _mm_add_epi8(values, _mm_slli_si128(values, 4));
        values = _mm_add_epi8(values, _mm_slli_si128(values, 8));
        values = _mm_add_epi8(values, carry);
        const __m128i low = _mm_unpacklo_epi8(zero, values);
        const __m128i high = _mm_unpackhi_epi8(zero, values);
        std::memcpy(frames + k, &low, sizeof low);
        std::memcpy(frames + k + 8, &high, sizeof high);
        const __m128i last = _mm_shufflehi_epi16(_mm_unpackhi_epi8(values, values), 0xFF);
        carry = _mm_shuffle_epi32(last, 0xFF);
    }
    sum = static_cast<uint8_t>(_mm_cvtsi128_si32(carry));
#endif
    for (; k < count; ++k) {
        sum = static_cast<uint8_t>(sum + stored[k]);
        frames[k] = static_cast<int16_t>(sum << 8);
    }
}

void AddUpSixteenBitDeltas(int16_t* frames, const uint8_t* stored, uint32_t count) {
    uint32_t k = 0;
    uint16_t sum = 0;
#if defined(__SSE2__)
    // Little-endian values load as the processor's own 16-bit lanes.
    __m128i carry = _mm_setzero_si128();
    for (; k + 8 <= count; k += 8) {
        __m128i values;
        std::memcpy(&values, stored + 2 * k, sizeof values);
        values = _mm_add_epi16(values, _mm_slli_si128(values, 2));
        values = _mm_add_epi16(values, _mm_slli_si128(values, 4));
        values = _mm_add_epi16(values, _mm_slli_si128(values, 8));
        values = _mm_add_epi16(values, carry);
        std::memcpy(frames + k, &values, sizeof values);
        carry = _mm_shuffle_epi32(_mm_shufflehi_epi16(values, 0xFF), 0xFF);
    }
    sum = static_cast<uint16_t>(_mm_cvtsi128_si32(carry));
#endif
    for (; k < count; ++k) {
        sum = static_cast<uint16_t>(sum + LittleEndian16(stored + 2 * k));
        frames[k] = static_cast<int16_t>(sum);
    }
}

}  // namespace qor
