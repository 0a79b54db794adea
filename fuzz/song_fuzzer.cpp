// Fuzzer bytes as a song's settings, instruments and cells: written with the XM writer,
// loaded and rendered for three seconds. Reaches deep into the sequencer and the mixer,
// where raw bytes seldom get.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzzed_song.h"
#include "fuzz/render_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static qor::fuzz::RenderHarness harness;
    const std::vector<uint8_t> bytes = qor::WriteXm(qor::fuzz::SongFromBytes(data, size));
    harness.LoadAndRender(bytes.data(), bytes.size());
    return 0;
}
