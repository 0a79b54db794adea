// The reasons a text file is refused, the same on every system.
#include <cstring>

#include "viewer/nfo_file.h"

namespace qor {

std::string DescribeOpenError(int openError, uint64_t fileSize) {
    if (openError == NotRegularFile) return "Not a regular file";
    if (openError == TextTooLarge) {
        return "It holds " + std::to_string(fileSize) + " bytes, more than the " +
               std::to_string(MaxTextBytes) + " (" + std::to_string(MaxTextBytes >> 20) +
               " MiB) a text may hold";
    }
    return std::strerror(openError);
}

}  // namespace qor
