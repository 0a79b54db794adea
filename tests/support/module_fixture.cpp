/*
 * Wraps a byte vector in a memory reader and runs the module loader over it.
 */
#include "tests/support/module_fixture.h"

#include "player/module/memory_reader.h"

namespace qor {

ModulePtr LoadFixture(const std::vector<uint8_t>& bytes, LoadFailure* failure) {
    ActiveReader reader{MemoryReader, {}};
    reader.state.sourceSize = static_cast<int32_t>(bytes.size());
    // The open call takes a bare address, so the length is set beforehand and bytes must outlive
    // the reading.
    reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(bytes.data()));
    ModulePtr module(new Module{});
    bool loaded = LoadModule(*module, reader, failure);
    reader.operations.close(reader.state);
    if (!loaded) module.reset();
    return module;
}

ModulePtr LoadSong(const XmSong& song, LoadFailure* failure) {
    return LoadFixture(WriteXm(song), failure);
}

}  // namespace qor
