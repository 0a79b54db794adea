// The per-frame loops in plain C++, for any processor: the loops every wider form must agree
// with to the bit.
#pragma once

#include "player/mixer/frame_kernels.h"

namespace qor {

const FrameKernels& PortableKernels();

}  // namespace qor
