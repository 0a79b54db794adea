// The text file on Windows: opened through the C runtime with the system's UTF-16 name, its
// bytes copied whole into private memory (VirtualAlloc), as the POSIX version copies them
// into an anonymous mapping.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "utf/wide_text.h"
#include "viewer/nfo_file.h"

namespace qor {

namespace {

// Keeps reading until size bytes have arrived or _read gives 0 (end of file) or -1 (an error). The
// two look the same to the caller, which sees a count below size.
size_t ReadInto(int descriptor, uint8_t* bytes, size_t size) {
    size_t delivered = 0;
    while (delivered < size) {
        const size_t left = size - delivered;
        // _read returns an int, so one request is capped at 1 GiB and its count always fits.
        const int n = _read(descriptor, bytes + delivered,
                            static_cast<unsigned>(left > (1u << 30) ? (1u << 30) : left));
        if (n <= 0) break;
        delivered += static_cast<size_t>(n);
    }
    return delivered;
}

}  // namespace

bool OpenNfoFile(const char* name, NfoFile& file) {
    file = {};
    const std::wstring wide = WideFromUtf8(name);
    // A folder is turned away here because _wopen would report it as a permission error, not as
    // EISDIR.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        file.openError = EISDIR;
        return false;
    }
    const int descriptor = _wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (descriptor < 0) {
        file.openError = errno;
        return false;
    }
    // The handle still belongs to the descriptor: _close releases both, so it must not be closed
    // on its own.
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    LARGE_INTEGER length{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &length)) {
        _close(descriptor);
        file.openError = NotRegularFile;
        return false;
    }
    if (static_cast<uint64_t>(length.QuadPart) > MaxTextBytes) {
        _close(descriptor);
        file.openError = TextTooLarge;
        file.fileSize = static_cast<uint64_t>(length.QuadPart);
        return false;
    }
    // From here on the result is true. An empty file or a failed allocation leaves view null and
    // both sizes 0, with the descriptor open.
    file = {.descriptor = descriptor};
    const auto size = static_cast<size_t>(length.QuadPart);
    if (size == 0) return true;
    void* view = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (view == nullptr) return true;
    file.view = static_cast<const uint8_t*>(view);
    file.mappedSize = size;
    // May end up below mappedSize when the file shrank after it was measured, so readers must stop
    // at size.
    file.size = ReadInto(descriptor, static_cast<uint8_t*>(view), size);
    return true;
}

void UnmapNfoFile(NfoFile& file) {
    // MEM_RELEASE demands a size of 0 and the exact address VirtualAlloc gave, so view must never
    // be advanced.
    if (file.view != nullptr) VirtualFree(const_cast<uint8_t*>(file.view), 0, MEM_RELEASE);
    file.view = nullptr;
    file.size = 0;
    file.mappedSize = 0;
}

void CloseNfoFile(NfoFile& file) {
    if (file.descriptor >= 0) _close(file.descriptor);
    file.descriptor = -1;
}

}  // namespace qor
