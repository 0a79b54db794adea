// Placeholder until this mode is built.
#include <cstdio>

#include "tools/xmrender/modes.h"

namespace qor {

int RenderWav(const RenderRequest&) {
    std::fputs("xmrender: this mode is not built yet\n", stderr);
    return 2;
}

}  // namespace qor
