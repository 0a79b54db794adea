// The per-frame loops for x86-64 processors with AVX2, built as separate functions so that
// the program still runs on any x86-64; use them only where the processor reports AVX2.
#pragma once

#include "player/mixer/frame_kernels.h"

namespace qor {

#if defined(__x86_64__)
// AVX2 without FMA: eight frames per pass, each rounded as the portable loop rounds.
const FrameKernels& Avx2Kernels();
#endif

}  // namespace qor
