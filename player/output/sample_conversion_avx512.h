// The conversion of mixed floats to 16-bit samples, sixteen at a time with AVX-512 F, built as
// a separate function so that the program still runs on any x86-64; use it only where the
// processor runs the AVX-512 frame kernels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qor {

#if defined(__x86_64__)
// Converts count floats as ConvertSample does: clamped to -32768..32767 first, then rounded
// half to even by the conversion instruction in the default rounding mode (a NaN gives
// -32768), the last fewer than sixteen with masked loads and stores.
void ConvertSamplesAvx512(const float* floats, int16_t* samples, size_t count);
#endif

}  // namespace qor
