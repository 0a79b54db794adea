// Placeholder until the loader is built.
#include "tools/common/load_module.h"

namespace qor {

std::string ModuleOrigin::Name() const {
    return resource ? "resource " + std::to_string(resourceIdentifier) : path;
}

Module* LoadModuleFrom(const ModuleOrigin&, std::string& error) {
    error = "loading is not built yet";
    return nullptr;
}

}  // namespace qor
