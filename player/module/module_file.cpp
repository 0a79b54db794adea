// Loading a module with a reason: the file is checked before it is loaded (readable_file.h).
#include "player/module/module_file.h"

#include "player/module/file_reader.h"
#include "player/module/readable_file.h"

namespace qor {

ModulePtr LoadModuleThrough(const SourceReader& operations, intptr_t handle, uintptr_t source,
                            std::string& error, LoadReport& report) {
    ActiveReader reader{operations, {}};
    reader.state.sourceHandle = handle;
    reader.operations.open(reader.state, source);
    ModulePtr module(new Module{});
    bool loaded = LoadModuleWithReport(*module, reader, report);
    reader.operations.close(reader.state);
    if (loaded) return module;
    error = DescribeLoadFailure(report.failure);
    return nullptr;
}

ModulePtr LoadModuleFile(const std::string& path, std::string& error, LoadReport* report) {
    LoadReport ignored;
    LoadReport& filled = report != nullptr ? *report : ignored;
    error = CheckReadableFile(path);
    if (!error.empty()) return nullptr;
    return LoadModuleThrough(FileReader, 0, reinterpret_cast<uintptr_t>(path.c_str()), error,
                             filled);
}

}  // namespace qor
