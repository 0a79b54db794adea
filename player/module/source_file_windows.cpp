#include <windows.h>

#include "player/module/source_file.h"
#include "utf/wide_text.h"

namespace qor {
namespace {

HANDLE HandleOf(intptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}

}  // namespace

// Sharing reads only: no other process may have the file open for writing meanwhile, and
// none can open it for writing while it is open here.
intptr_t OpenSourceFile(const char* path, int64_t& size) {
    if (path == nullptr) return NoSourceFile;
    const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return NoSourceFile;
    LARGE_INTEGER length{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length) ||
        length.QuadPart > SourceFileLimit) {
        CloseHandle(file);
        return NoSourceFile;
    }
    size = length.QuadPart;
    return reinterpret_cast<intptr_t>(file);
}

// The offset goes in an OVERLAPPED record, which a handle opened for synchronous reads
// takes as the place to read from.
int32_t ReadSourceFile(intptr_t file, int64_t offset, uint8_t* bytes, int64_t size) {
    int64_t delivered = 0;
    while (delivered < size) {
        const uint64_t at = static_cast<uint64_t>(offset + delivered);
        OVERLAPPED place{};
        place.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
        place.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD got = 0;
        if (!ReadFile(HandleOf(file), bytes + delivered, static_cast<DWORD>(size - delivered), &got,
                      &place) ||
            got == 0) {
            break;
        }
        delivered += got;
    }
    return static_cast<int32_t>(delivered);
}

void CloseSourceFile(intptr_t file) {
    if (file != NoSourceFile) CloseHandle(HandleOf(file));
}

}  // namespace qor
