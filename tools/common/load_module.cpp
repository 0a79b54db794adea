// Loading a module for the command-line tools: a file, or a resource of the tool's own
// executable through the platform's resource reader.
#include "tools/common/load_module.h"

#include "platform/resource_reader.h"
#include "platform/resources.h"
#include "player/module/module_file.h"

namespace qor {

std::string ModuleOrigin::Name() const {
    return resource ? "resource " + std::to_string(resourceIdentifier) : path;
}

ModulePtr LoadModuleFrom(const ModuleOrigin& origin, std::string& error, LoadReport* report) {
    if (!origin.resource) return LoadModuleFile(origin.path, error, report);
    const ResourceTable& table = ProgramResources();
    if (FindResource(table, origin.resourceIdentifier, ResourceTypeRcData) == nullptr) {
        error = "no such resource in this program";
        return nullptr;
    }
    LoadReport ignored;
    return LoadModuleThrough(ResourceReader, reinterpret_cast<intptr_t>(&table),
                             origin.resourceIdentifier, error,
                             report != nullptr ? *report : ignored);
}

}  // namespace qor
