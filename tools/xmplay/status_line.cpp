#include "tools/xmplay/status_line.h"

#include <cstdio>

namespace qor {
namespace {

constexpr uint64_t BytesPerSecond = 44100 * 4;

}  // namespace

std::string FormatStatus(const HeardStatus& status, int songLength) {
    const uint64_t tenths = status.bytesPlayed * 10 / BytesPerSecond;
    const uint64_t seconds = tenths / 10;
    char line[96];
    std::snprintf(line, sizeof line, "\r  %llu:%02llu.%llu  order %3d/%d  row %3d  ",
                  static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60),
                  static_cast<unsigned long long>(tenths % 10), status.position.orderPosition,
                  songLength, status.position.row);
    return line;
}

}  // namespace qor
