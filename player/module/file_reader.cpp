// Reader over a file given by its path, opened by the rules of source_file.h. A file that
// cannot be opened reads as a source of 0 bytes.
#include "player/module/file_reader.h"

#include <cstring>
#include <new>

#include "player/module/source_file.h"

namespace qor {

namespace {

// The loader's many small reads (headers, blocks of pattern cells) are served from a window
// of the file read ahead, so that they cost no system calls; a read of at least a window's
// size (sample data) goes from the file straight into the destination, so that the file's
// bytes are copied once and no buffer of the whole file's size is faulted in.
constexpr int32_t WindowBytes = 16 << 10;

uint8_t* WindowOf(const ReaderState& state) {
    return const_cast<uint8_t*>(state.sourceData);
}

void FileOpen(ReaderState& state, uintptr_t source) {
    state.sourceHandle = NoSourceFile;
    state.sourceData = nullptr;
    state.sourceSize = 0;
    state.sourcePosition = 0;
    state.windowStart = 0;
    state.windowSize = 0;
    int64_t size = 0;
    const intptr_t file = OpenSourceFile(reinterpret_cast<const char*>(source), size);
    if (file == NoSourceFile) return;
    state.sourceHandle = file;
    state.sourceData = new (std::nothrow) uint8_t[WindowBytes];
    if (state.sourceData != nullptr) state.sourceSize = static_cast<int32_t>(size);
}

void FileClose(ReaderState& state) {
    delete[] WindowOf(state);
    state.sourceData = nullptr;
    state.sourceSize = 0;
    state.windowSize = 0;
    CloseSourceFile(state.sourceHandle);
    state.sourceHandle = NoSourceFile;
}

// Reads the window anew from the current position; false when the file delivers nothing
// there (it may have been cut since it was opened).
bool RefillWindow(ReaderState& state) {
    state.windowStart = state.sourcePosition;
    state.windowSize =
        ReadSourceFile(state.sourceHandle, state.sourcePosition, WindowOf(state), WindowBytes);
    return state.windowSize > 0;
}

// The position may stand past the end of the file; a read there delivers nothing. A read
// delivers fewer bytes than the file had at open only when the file was cut meanwhile.
uint32_t FileRead(ReaderState& state, void* destination, uint32_t count) {
    if (state.sourceData == nullptr || state.sourcePosition >= state.sourceSize) return 0;
    const uint32_t left = static_cast<uint32_t>(state.sourceSize - state.sourcePosition);
    const uint32_t wanted = count < left ? count : left;
    uint32_t n = 0;
    if (wanted >= static_cast<uint32_t>(WindowBytes)) {
        n = static_cast<uint32_t>(ReadSourceFile(state.sourceHandle, state.sourcePosition,
                                                 static_cast<uint8_t*>(destination), wanted));
    } else {
        const int64_t end = int64_t{state.windowStart} + state.windowSize;
        if ((state.sourcePosition < state.windowStart ||
             state.sourcePosition + int64_t{wanted} > end) &&
            !RefillWindow(state))
            return 0;
        const uint32_t held =
            static_cast<uint32_t>(state.windowStart + state.windowSize - state.sourcePosition);
        n = wanted < held ? wanted : held;
        std::memcpy(destination, state.sourceData + (state.sourcePosition - state.windowStart), n);
    }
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
