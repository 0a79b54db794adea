// Byte sources a module is loaded from: a block of memory (the program's embedded resources
// are loaded as one) or a file. Each reader is a table of four operations over the shared
// reader state.
#pragma once

#include <cstdint>

namespace qor {

constexpr int32_t SeekFromStart = 0;
constexpr int32_t SeekFromCurrent = 1;

// One source at a time. For the memory reader sourcePosition stays within
// 0..sourceSize; the file reader's sourceSize is the file's size at open, its sourceData a
// window of windowSize bytes of the file from windowStart on, and its position may stand
// past the end.
struct ReaderState {
    int32_t sourceSize;
    int32_t sourcePosition;
    const uint8_t* sourceData;
    intptr_t sourceHandle;  // file: the descriptor, -1 when the file was refused
    int32_t windowStart = 0;
    int32_t windowSize = 0;
};

struct SourceReader {
    void (*open)(ReaderState& state, uintptr_t source);
    void (*close)(ReaderState& state);
    uint32_t (*read)(ReaderState& state, void* destination, uint32_t count);
    int32_t (*seek)(ReaderState& state, int32_t offset, int32_t mode);
};

// The reader that the loader reads through: a copy of one of the reader tables
// (memory_reader.h, file_reader.h), and its state.
struct ActiveReader {
    SourceReader operations;
    ReaderState state;

    uint32_t Read(void* destination, uint32_t count) {
        return operations.read(state, destination, count);
    }
    int32_t Seek(int32_t offset, int32_t mode) { return operations.seek(state, offset, mode); }
    // The bytes reads from the current position can still deliver: what is left of the
    // block of memory, or of the file as it was at open (sourceData is null when a reader
    // has nothing to serve). The loader still takes a shorter read as the source's end.
    uint32_t BytesLeft() const {
        if (state.sourceData == nullptr || state.sourcePosition >= state.sourceSize) return 0;
        return static_cast<uint32_t>(state.sourceSize - state.sourcePosition);
    }
};

}  // namespace qor
