// Arbitrary bytes as a module file, loaded and released without playing: the loader alone,
// many times faster than with rendering.
#include <cstddef>
#include <cstdint>

#include "fuzz/load_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qor::ActiveReader reader{};
    const qor::ModulePtr module = qor::fuzz::LoadBytes(reader, data, size);
    return 0;
}
