/*
 * Points a fresh memory reader at the caller's bytes, runs the loader on it, and hands over only a
 * module that has passed the module checks.
 */
#include "fuzz/load_bytes.h"

#include "fuzz/module_checks.h"
#include "player/module/memory_reader.h"
#include "player/module/xm_loader.h"

namespace qor::fuzz {

ModulePtr LoadBytes(ActiveReader& reader, const uint8_t* data, size_t size) {
    reader = ActiveReader{MemoryReader, {}};
    reader.state.sourceSize = static_cast<int32_t>(size);
    reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(data));
    ModulePtr module(new Module{});
    const bool loaded = LoadModule(*module, reader);
    // Closed before the result is tested, so refused bytes release the reader too.
    reader.operations.close(reader.state);
    if (!loaded) return nullptr;
    AbortOnModuleFault(*module);
    return module;
}

}  // namespace qor::fuzz
