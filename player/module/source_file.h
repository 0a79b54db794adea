// The system's side of the file reader: a file opened for reading only when it is a regular
// file of at most SourceFileLimit bytes that no other process holds for writing (POSIX: no
// exclusive lock on it, a shared lock held while open; Windows: opened sharing reads only).
#pragma once

#include <cstdint>

namespace qor {

constexpr intptr_t NoSourceFile = -1;
// Larger files cannot hold a module the loader accepts; they are refused unread.
constexpr int64_t SourceFileLimit = 512 << 20;

// The open file's handle and its size, or NoSourceFile. path is UTF-8.
intptr_t OpenSourceFile(const char* path, int64_t& size);

// Reads up to size bytes from the file's byte offset on; returns the count read (fewer only
// at the file's end or on an error).
int32_t ReadSourceFile(intptr_t file, int64_t offset, uint8_t* bytes, int64_t size);

void CloseSourceFile(intptr_t file);

}  // namespace qor
