// Runs the built xmrender (XMRENDER_PATH, defined by the test executables that use it) with
// arguments and collects its exit code and output.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace qor {

inline ProgramRun RunRender(const std::vector<std::string>& arguments,
                            const std::filesystem::path& folder) {
    return RunProgram(XMRENDER_PATH, arguments, folder);
}

// In a forked child: replaces it with xmrender, keeping the streams the child holds.
[[noreturn]] inline void ExecRender(const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(XMRENDER_PATH)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(XMRENDER_PATH, argv.data());
    ::_exit(127);
}

// In a forked child: replaces it with xmrender, standard output going to /dev/null.
[[noreturn]] inline void ExecRenderInChild(const std::vector<std::string>& arguments) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ExecRender(arguments);
}

}  // namespace qor
