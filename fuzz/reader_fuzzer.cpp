// The same bytes read through the file reader (from a file in memory) and through the
// memory reader: both must refuse them for the same reason or give the same module, with
// the same report of what the loader found.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/module_checks.h"
#include "fuzz/module_compare.h"
#include "player/module/file_reader.h"
#include "player/module/memory_reader.h"
#include "player/module/xm_loader.h"

namespace {

struct Loaded {
    qor::ModulePtr module{new qor::Module{}};
    bool loaded = false;
    qor::LoadReport report;
};

Loaded LoadThrough(const qor::SourceReader& operations, uintptr_t source, size_t size) {
    Loaded result;
    qor::ActiveReader reader{operations, {}};
    reader.state.sourceSize = static_cast<int32_t>(size);
    reader.operations.open(reader.state, source);
    result.loaded = qor::LoadModuleWithReport(*result.module, reader, result.report);
    reader.operations.close(reader.state);
    return result;
}

// A file that lives in memory, rewritten for every input; named through /proc.
const std::string& FilePath(int& descriptor) {
    static int file = memfd_create("qor-reader-fuzzer", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(file);
    descriptor = file;
    return path;
}

bool SameReport(const qor::LoadReport& a, const qor::LoadReport& b) {
    return a.failure == b.failure && a.storedChannelCount == b.storedChannelCount &&
           a.storedPatternCount == b.storedPatternCount &&
           a.storedInstrumentCount == b.storedInstrumentCount && a.sourceEnded == b.sourceEnded &&
           a.cutPart == b.cutPart && a.cutIndex == b.cutIndex && a.title == b.title &&
           a.trackerName == b.trackerName && a.instrumentNames == b.instrumentNames;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "file and memory readers differ: %s\n", what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int descriptor = -1;
    const std::string& path = FilePath(descriptor);
    if (descriptor < 0 || ftruncate(descriptor, 0) != 0) return 0;
    if (size > 0 && pwrite(descriptor, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    const Loaded fromFile =
        LoadThrough(qor::FileReader, reinterpret_cast<uintptr_t>(path.c_str()), size);
    const Loaded fromMemory =
        LoadThrough(qor::MemoryReader, reinterpret_cast<uintptr_t>(data), size);
    if (fromFile.loaded != fromMemory.loaded) Fail("one loaded, the other refused");
    if (!SameReport(fromFile.report, fromMemory.report)) Fail("the load reports");
    if (!fromFile.loaded) return 0;
    qor::fuzz::AbortOnModuleFault(*fromFile.module);
    const std::string difference =
        qor::fuzz::FindModuleDifference(*fromFile.module, *fromMemory.module);
    if (!difference.empty()) Fail(difference);
    return 0;
}
