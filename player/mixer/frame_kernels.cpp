// Chooses the widest implementation of the per-frame loops that the processor runs.
#include "player/mixer/frame_kernels.h"

#include "player/mixer/frame_kernels_avx2.h"
#include "player/mixer/frame_kernels_portable.h"

namespace qor {

namespace {

// Ordered from narrowest to widest; entries from count on are null.
struct KernelList {
    const FrameKernels* kernels[2];
    int count;
};

KernelList DetectKernels() {
    KernelList list{{&PortableKernels(), nullptr}, 1};
#if defined(__x86_64__)
    // Asks the processor at run time, since an x86-64 build may run where AVX2 is absent.
    if (__builtin_cpu_supports("avx2")) list.kernels[list.count++] = &Avx2Kernels();
#endif
    return list;
}

const KernelList& Supported() {
    // Built once, on first use, and kept until the program ends, so the pointers handed out stay
    // valid.
    static const KernelList list = DetectKernels();
    return list;
}

}  // namespace

const FrameKernels& SelectedKernels() {
    // The last entry is the widest.
    static const FrameKernels& selected = *Supported().kernels[Supported().count - 1];
    return selected;
}

const FrameKernels* const* SupportedKernels(int& count) {
    count = Supported().count;
    return Supported().kernels;
}

}  // namespace qor
