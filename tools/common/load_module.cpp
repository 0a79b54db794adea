// Loading a module for the command-line tools: a file, or a resource of the tool's own
// executable through the platform's resource reader.
#include "tools/common/load_module.h"

#include "platform/resource_reader.h"
#include "platform/resources.h"
#include "player/module/module_file.h"
#include "player/module/playable.h"

namespace qor {

namespace {

ModulePtr LoadFrom(const ModuleOrigin& origin, std::string& error, LoadReport* report) {
    if (!origin.resource) return LoadModuleFile(origin.path, error, report);
    const ResourceTable& table = ProgramResources();
    // Looked up ahead of loading so that a wrong identifier gets a message of its own. The loader
    // then reads through ResourceReader, which receives the table's address as an integer.
    if (FindResource(table, origin.resourceIdentifier, ResourceTypeRcData) == nullptr) {
        error = "no such resource in this program";
        return nullptr;
    }
    LoadReport ignored;
    return LoadModuleThrough(ResourceReader, reinterpret_cast<intptr_t>(&table),
                             origin.resourceIdentifier, error,
                             report != nullptr ? *report : ignored);
}

}  // namespace

ModulePtr LoadModuleFrom(const ModuleOrigin& origin, std::string& error, LoadReport* report) {
    LoadReport ignored;
    // A report is collected even when the caller wants none, because DescribeRefusal needs it to
    // word the error.
    LoadReport& filled = report != nullptr ? *report : ignored;
    ModulePtr module = LoadFrom(origin, error, &filled);
    // The loader's short reason goes in and is replaced by the fuller description.
    if (module == nullptr) error = DescribeRefusal(filled, error);
    return module;
}

ModulePtr LoadPlayableModule(const ModuleOrigin& origin, std::string& error, LoadReport* report) {
    LoadReport ignored;
    LoadReport& filled = report != nullptr ? *report : ignored;
    ModulePtr module = LoadModuleFrom(origin, error, &filled);
    if (module == nullptr) return nullptr;
    // Overwrites error on success too: an empty reason is what marks the module as playable.
    error = WhyUnplayable(*module, filled);
    // A conditional expression does not get the implicit move of a plain return, so the move is
    // spelled out.
    return error.empty() ? std::move(module) : nullptr;
}

}  // namespace qor
