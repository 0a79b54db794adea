/*
 * Keeps a window position as two decimal numbers in a small text file. WindowPlacePath chooses the
 * file, and the other two functions read and replace it, reporting trouble through their result
 * alone.
 */
#include "platform/window_place.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qor {

std::string WindowPlacePath(const std::string& folder) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative or empty value is passed over in favour of HOME, which must be absolute too.
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return {};
        base = std::string(home) + "/.config";
    }
    return base + "/" + folder + "/window-position";
}

bool ReadWindowPlace(const std::string& path, WindowPlace& place) {
    std::ifstream in(path);
    long x = 0;
    long y = 0;
    if (!(in >> x >> y)) return false;
    // Far outside any screen is no place at all.
    constexpr long Limit = 1L << 20;
    if (x < -Limit || x > Limit || y < -Limit || y > Limit) return false;
    // The limit above also guarantees that both values fit 32 bits. Until here place is unchanged.
    place = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

bool WriteWindowPlace(const std::string& path, const WindowPlace& place) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) return false;
    const std::string written = path + ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        out << place.x << " " << place.y << "\n";
        // Flushing first brings write errors to light before the old file is replaced.
        if (!out.flush()) {
            std::filesystem::remove(written, error);
            return false;
        }
    }
    // Both names share a folder, so the rename swaps the file in one step.
    std::filesystem::rename(written, path, error);
    if (error) std::filesystem::remove(written, error);
    return !error;
}

}  // namespace qor
