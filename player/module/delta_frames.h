// Sample data is stored as the differences of successive frames; these add them up.
#pragma once

#include <cstdint>

namespace qor {

// frames[k] = (stored[0] + ... + stored[k]) x 256, modulo 2^16: 8-bit values are the high
// byte of their frame. stored may lie in the upper half of frames' bytes (at byte offset
// count): each frame is written only after the stored bytes it overwrites have been read.
void AddUpEightBitDeltas(int16_t* frames, const uint8_t* stored, uint32_t count);

// frames[k] = the sum of the first k + 1 little-endian 16-bit values of stored, modulo
// 2^16. stored may be frames' own bytes.
void AddUpSixteenBitDeltas(int16_t* frames, const uint8_t* stored, uint32_t count);

}  // namespace qor
