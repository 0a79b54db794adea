// xmrender FILE... --out-dir DIR: every module rendered to its own file in the folder, on
// several threads, each render the same as the single file's. The names are checked
// before anything is written: two modules must not land on one file.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/xmrender/modes.h"
#include "tools/xmrender/stop_request.h"

namespace qor {

namespace {

// The module's file name without its folders and its last extension.
std::string StemOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// The output of each module; false after a message when two share one.
bool PlanOutputs(const std::vector<ModuleOrigin>& modules, const std::string& folder,
                 AudioFormat format, std::vector<std::string>& outputs) {
    std::map<std::string, std::string> taken;  // output, the module that takes it
    const std::string base = folder.ends_with('/') ? folder : folder + "/";
    for (const ModuleOrigin& module : modules) {
        const std::string stem = StemOf(module.path);
        const std::string output = base + stem + "." + ExtensionOf(format);
        if (stem.empty() || stem == "." || stem == "..") {
            std::fprintf(stderr, "xmrender: %s: no name to give its output\n", module.path.c_str());
            return false;
        }
        const auto [at, fresh] = taken.emplace(output, module.path);
        if (!fresh) {
            std::fprintf(stderr, "xmrender: %s and %s: both would be written to %s\n",
                         at->second.c_str(), module.path.c_str(), output.c_str());
            return false;
        }
        outputs.push_back(output);
    }
    return true;
}

}  // namespace

int RenderBatch(const RenderRequest& request, const std::vector<ModuleOrigin>& modules,
                const std::string& folder, uint32_t jobs) {
    struct stat info {};
    const bool found = ::stat(folder.c_str(), &info) == 0;
    if (!found || !S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "xmrender: %s: %s\n", folder.c_str(),
                     found ? "not a directory" : std::strerror(errno));
        return 1;
    }
    std::vector<std::string> outputs;
    if (!PlanOutputs(modules, folder, request.format, outputs)) return 2;
    if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
    jobs = std::min<uint32_t>(jobs, static_cast<uint32_t>(modules.size()));
    std::atomic<size_t> next{0};
    std::atomic<bool> anyFailed{false};
    std::mutex lines;
    const auto work = [&] {
        for (size_t index = next++; index < modules.size() && !StopRequested(); index = next++) {
            RenderRequest one = request;
            one.origin = modules[index];
            one.output = outputs[index];
            one.progress = false;
            const int result = Render(one);
            const std::lock_guard<std::mutex> hold(lines);
            if (result == 0) {
                std::fprintf(stderr, "xmrender: %s: written to %s\n", one.origin.path.c_str(),
                             one.output.c_str());
            } else {
                anyFailed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    for (uint32_t i = 1; i < jobs; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    if (StopRequested()) return 128 + StopSignal();
    return anyFailed ? 1 : 0;
}

}  // namespace qor
