// Loading a module with a reason: the file is checked before it is loaded (readable_file.h).
#include "player/module/module_file.h"

#include "player/module/file_reader.h"
#include "player/module/readable_file.h"

namespace qor {
namespace {

// Opens the file reader on the path, loads and closes it. On failure returns null and sets
// error to the loader's reason; report receives what the loader found.
ModulePtr LoadThroughFileReader(const std::string& path, std::string& error, LoadReport& report) {
    ActiveReader reader{FileReader, {}};
    reader.operations.open(reader.state, reinterpret_cast<uintptr_t>(path.c_str()));
    ModulePtr module(new Module{});
    bool loaded = LoadModuleWithReport(*module, reader, report);
    reader.operations.close(reader.state);
    if (loaded) return module;
    error = DescribeLoadFailure(report.failure);
    return nullptr;
}

}  // namespace

ModulePtr LoadModuleFile(const std::string& path, std::string& error, LoadReport* report) {
    LoadReport ignored;
    LoadReport& filled = report != nullptr ? *report : ignored;
    error = CheckReadableFile(path);
    if (!error.empty()) return nullptr;
    return LoadThroughFileReader(path, error, filled);
}

}  // namespace qor
