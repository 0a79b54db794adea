// The text file the viewer shows, opened read-only and copied whole into a private memory
// mapping: a file that another program shortens or rewrites while it is shown cannot take
// the viewer down, and the text stays as it was when the window opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qor {

struct NfoFile {
    int descriptor = -1;
    const uint8_t* view = nullptr;  // the file's bytes, no terminator; null when it is empty
    size_t size = 0;                // bytes read into view
    size_t mappedSize = 0;          // length of the mapping behind view
    int openError = 0;  // why OpenNfoFile failed: an errno value, NotRegularFile or TextTooLarge
    uint64_t fileSize = 0;  // the file's size as the system gives it
};

// openError of a file that exists but is no regular file nor a folder (a pipe, a device).
constexpr int NotRegularFile = -1;
// openError of a file larger than MaxTextBytes: it is not read at all.
constexpr int TextTooLarge = -2;
// The largest text the viewer shows: far above any NFO, and a bound on what a text costs.
constexpr uint64_t MaxTextBytes = uint64_t{64} << 20;

// Opens name (relative to the current folder unless absolute); false (file left closed,
// openError set) when it is missing, cannot be read, is no regular file or is larger than
// MaxTextBytes. An empty file
// maps nothing; a file that cannot be mapped reads as empty.
bool OpenNfoFile(const char* name, NfoFile& file);
// The reason for openError, as the system words it ("No such file or directory"); for
// TextTooLarge the file's size and the limit.
std::string DescribeOpenError(int openError, uint64_t fileSize = 0);
void UnmapNfoFile(NfoFile& file);
void CloseNfoFile(NfoFile& file);

}  // namespace qor
