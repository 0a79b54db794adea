// What one LoadModule call carries from step to step: the module being built, the reader,
// whether the source has ended, the memory the module's patterns and samples will take, and
// why the load failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>

#include "player/module/module.h"
#include "player/module/source_reader.h"
#include "player/module/xm_loader.h"

namespace qor {

// A module whose patterns and samples would need more than this is refused.
constexpr uint64_t ModuleMemoryLimit = 256ull << 20;
// Channels the player has; columns past these are decoded and dropped.
constexpr uint16_t PlayedChannelLimit = 32;

struct LoadContext {
    Module& module;
    ActiveReader& reader;
    bool sourceEnded = false;    // a read delivered fewer bytes than asked for
    uint64_t declaredBytes = 0;  // memory needed by the patterns and samples so far
    LoadFailure failure = LoadFailure::None;
    LoadReport* report = nullptr;  // receives the texts of the file when given

    // Once a part has been read: when the source ended in it, the report says so (the
    // first such part only).
    void NotePart(LoadPart part, int index) {
        if (!sourceEnded || report == nullptr || report->cutPart != LoadPart::None) return;
        report->cutPart = part;
        report->cutIndex = index;
    }

    // One read of count bytes; false (and sourceEnded) when fewer arrive.
    bool Read(void* destination, uint32_t count) {
        if (reader.Read(destination, count) == count) return true;
        sourceEnded = true;
        return false;
    }
    int32_t Seek(int64_t offset, int32_t mode) {
        if (offset > INT32_MAX) offset = INT32_MAX;
        return reader.Seek(static_cast<int32_t>(offset), mode);
    }

    // Counts bytes that the module's patterns (as declared: their cells are allocated whole)
    // or samples (as far as the source holds their data) will take; false (TooLarge) when the
    // total passes the limit.
    bool Declare(uint64_t bytes) {
        declaredBytes += bytes;
        if (declaredBytes <= ModuleMemoryLimit) return true;
        failure = LoadFailure::TooLarge;
        return false;
    }

    // A zero-filled array, or null (OutOfMemory).
    template <typename T>
    T* Allocate(size_t count) {
        T* result = new (std::nothrow) T[count]();
        if (result == nullptr) failure = LoadFailure::OutOfMemory;
        return result;
    }
    // Pattern cells come from calloc: a large zeroed block is mapped fresh and its pages are
    // touched only where cells are written, so patterns of many empty rows cost no time.
    // Released with std::free.
    Cell* AllocateCells(size_t count) {
        auto* result = static_cast<Cell*>(std::calloc(count != 0 ? count : 1, sizeof(Cell)));
        if (result == nullptr) failure = LoadFailure::OutOfMemory;
        return result;
    }
    template <typename T>
    T* AllocateOne() {
        T* result = new (std::nothrow) T();
        if (result == nullptr) failure = LoadFailure::OutOfMemory;
        return result;
    }
    bool Fail(LoadFailure reason) {
        failure = reason;
        return false;
    }
};

inline uint16_t Le16(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}
inline uint32_t Le32(const uint8_t* bytes) {
    return static_cast<uint32_t>(Le16(bytes)) | static_cast<uint32_t>(Le16(bytes + 2)) << 16;
}

// A text field of the file: the bytes up to the first zero, trailing spaces cut.
std::string StoredText(const uint8_t* bytes, size_t size);

}  // namespace qor
