// The per-frame loops for x86-64 processors with AVX-512 (F, BW, DQ and VL), built as
// separate functions so that the program still runs on any x86-64; use them only where the
// processor reports all four.
#pragma once

#include "player/mixer/frame_kernels.h"

namespace qor {

#if defined(__x86_64__)
// AVX-512 without FMA: sixteen frames per pass, each rounded as the portable loop rounds.
const FrameKernels& Avx512Kernels();
#endif

}  // namespace qor
