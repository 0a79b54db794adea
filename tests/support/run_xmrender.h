// Runs the built xmrender (XMRENDER_PATH, defined by the test executables that use it) with
// arguments and collects its exit code and output.
#pragma once

#include "tests/support/run_program.h"

namespace qor {

inline ProgramRun RunRender(const std::vector<std::string>& arguments,
                            const std::filesystem::path& folder) {
    return RunProgram(XMRENDER_PATH, arguments, folder);
}

}  // namespace qor
