// Reader over a file given by its path, opened by the rules of source_file.h. A file that
// cannot be opened reads as a source of 0 bytes.
#include "player/module/file_reader.h"

#include <cstring>
#include <new>

#include "player/module/source_file.h"

namespace qor {

namespace {

// The whole file is read into memory at open, so that the loader's many small reads cost no
// system calls; the file stays open (and locked) until close.
void FileOpen(ReaderState& state, uintptr_t source) {
    state.sourceHandle = NoSourceFile;
    state.sourceData = nullptr;
    state.sourceSize = 0;
    state.sourcePosition = 0;
    int64_t size = 0;
    const intptr_t file = OpenSourceFile(reinterpret_cast<const char*>(source), size);
    if (file == NoSourceFile) return;
    state.sourceHandle = file;
    auto* bytes = new (std::nothrow) uint8_t[size > 0 ? size : 1];
    if (bytes == nullptr) return;
    state.sourceData = bytes;
    state.sourceSize = ReadSourceFile(file, bytes, size);
}

void FileClose(ReaderState& state) {
    delete[] state.sourceData;
    state.sourceData = nullptr;
    state.sourceSize = 0;
    CloseSourceFile(state.sourceHandle);
    state.sourceHandle = NoSourceFile;
}

// The position may stand past the end of the file; a read there delivers nothing.
uint32_t FileRead(ReaderState& state, void* destination, uint32_t count) {
    if (state.sourceData == nullptr || state.sourcePosition >= state.sourceSize) return 0;
    const uint32_t left = static_cast<uint32_t>(state.sourceSize - state.sourcePosition);
    const uint32_t n = count < left ? count : left;
    std::memcpy(destination, state.sourceData + state.sourcePosition, n);
    state.sourcePosition += static_cast<int32_t>(n);
    return n;
}

// Positions stay within 0..INT32_MAX.
int32_t FileSeek(ReaderState& state, int32_t offset, int32_t mode) {
    if (state.sourceHandle == NoSourceFile) return 0;
    int64_t position = offset;
    if (mode != SeekFromStart) position += state.sourcePosition;
    if (position < 0) position = 0;
    if (position > INT32_MAX) position = INT32_MAX;
    state.sourcePosition = static_cast<int32_t>(position);
    return state.sourcePosition;
}

}  // namespace

const SourceReader FileReader{FileOpen, FileClose, FileRead, FileSeek};

}  // namespace qor
