// The compiler's AVX-512 intrinsics, for the files that build AVX-512 loops. The compiler's own
// intrinsics start some results from deliberately undefined vectors, which its
// uninitialized-use analysis reports inside the intrinsics' header: that report is silenced
// for the header alone.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
