// Arbitrary bytes as a module file: loaded through the memory reader and, when they load,
// rendered for three seconds.
#include <cstddef>
#include <cstdint>

#include "fuzz/render_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qor::fuzz::RenderHarness harness;
    harness.LoadAndRender(data, size);
    return 0;
}
