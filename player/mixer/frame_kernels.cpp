// Chooses the implementation of the per-frame loops: the widest that the processor runs,
// unless the environment names another one it runs.
#include "player/mixer/frame_kernels.h"

#include <cstdlib>
#include <cstring>

#include "player/mixer/frame_kernels_avx2.h"
#include "player/mixer/frame_kernels_avx512.h"
#include "player/mixer/frame_kernels_portable.h"

namespace qor {

namespace {

struct KernelList {
    const FrameKernels* kernels[3];
    int count;
};

// Appends from narrowest to widest, an order the callers rely on: the last entry is the default.
// With AVX2 but no AVX-512 the list is portable, AVX2 and count is 2.
KernelList DetectKernels() {
    KernelList list{{&PortableKernels(), nullptr, nullptr}, 1};
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) list.kernels[list.count++] = &Avx2Kernels();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"))
        list.kernels[list.count++] = &Avx512Kernels();
#endif
    return list;
}

// Detection runs on the first call; the list then lives as long as the program, so pointers into
// it stay valid.
const KernelList& Supported() {
    static const KernelList list = DetectKernels();
    return list;
}

}  // namespace

const FrameKernels& SupportedKernelsNamed(const char* name) {
    const KernelList& list = Supported();
    for (int i = 0; name != nullptr && i < list.count; ++i)
        if (std::strcmp(list.kernels[i]->name, name) == 0) return *list.kernels[i];
    // The portable entry is always present, so count is at least 1 and this index exists.
    return *list.kernels[list.count - 1];
}

const FrameKernels& SelectedKernels() {
    // The variable is read once; changing it after the first call has no effect.
    static const FrameKernels& selected = SupportedKernelsNamed(std::getenv(FrameKernelsVariable));
    return selected;
}

const FrameKernels* const* SupportedKernels(int& count) {
    count = Supported().count;
    return Supported().kernels;
}

}  // namespace qor
