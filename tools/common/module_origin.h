// Where a tool takes its module from: a file, or a resource of the tool's own executable.
#pragma once

#include <cstdint>
#include <string>

namespace qor {

struct ModuleOrigin {
    std::string path;
    bool resource = false;
    uint32_t resourceIdentifier = 0;

    // "FILE" or "resource N", for messages.
    std::string Name() const {
        return resource ? "resource " + std::to_string(resourceIdentifier) : path;
    }
};

}  // namespace qor
