// The text file the viewer shows, opened read-only and copied whole into a private memory
// mapping: a file that another program shortens or rewrites while it is shown cannot take
// the viewer down, and the text stays as it was when the window opened.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qor {

struct NfoFile {
    int descriptor = -1;
    const uint8_t* view = nullptr;  // the file's bytes, no terminator; null when it is empty
    size_t size = 0;                // bytes read into view
    size_t mappedSize = 0;          // length of the mapping behind view
};

// Opens name in the current folder; false (file left closed) when it is missing, cannot be
// read or is no regular file. An empty file maps nothing; a file that cannot be mapped
// reads as empty.
bool OpenNfoFile(const char* name, NfoFile& file);
void UnmapNfoFile(NfoFile& file);
void CloseNfoFile(NfoFile& file);

}  // namespace qor
