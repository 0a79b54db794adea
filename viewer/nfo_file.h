// The text file the viewer shows, opened read-only and mapped whole into memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qor {

struct NfoFile {
    int descriptor = -1;
    const uint8_t* view = nullptr;  // size bytes, no terminator; null when size is 0
    size_t size = 0;
};

// Opens name in the current folder; false (file left closed) when it is missing, cannot be
// read or is no regular file. An empty file maps nothing; a file that cannot be mapped
// reads as empty.
bool OpenNfoFile(const char* name, NfoFile& file);
void UnmapNfoFile(NfoFile& file);
void CloseNfoFile(NfoFile& file);

}  // namespace qor
