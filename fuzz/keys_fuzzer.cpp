// xmplay's key decoder: the commands of bytes given at once must be those of the same bytes
// given in two pieces at every split point, and byte by byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/xmplay/keys.h"

namespace {

std::vector<qor::KeyCommand> Decode(const std::vector<std::pair<size_t, size_t>>& pieces,
                                    const char* bytes) {
    qor::KeyDecoder decoder;
    std::vector<qor::KeyCommand> commands;
    for (const auto& [start, count] : pieces) decoder.Decode(bytes + start, count, commands);
    return commands;
}

[[noreturn]] void Fail(const char* how, size_t at) {
    std::fprintf(stderr, "the key decoder gives other commands when %s (at %zu)\n", how, at);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    const std::vector<qor::KeyCommand> whole = Decode({{0, size}}, bytes);
    for (size_t split = 0; split <= size; ++split) {
        if (Decode({{0, split}, {split, size - split}}, bytes) != whole)
            Fail("split in two", split);
    }
    std::vector<std::pair<size_t, size_t>> single;
    for (size_t i = 0; i < size; ++i) single.emplace_back(i, 1);
    if (Decode(single, bytes) != whole) Fail("given byte by byte", 0);
    return 0;
}
