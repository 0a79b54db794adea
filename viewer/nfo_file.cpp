/*
 * Opens a regular file and copies its bytes into private memory, so that later changes to the file
 * do not reach the text. The view and the descriptor are given back separately, by UnmapNfoFile
 * and CloseNfoFile, and each resets its fields so that a second call does nothing.
 */
#include "viewer/nfo_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qor {

namespace {

// Reads up to size bytes from the start of the file; returns the count read.
size_t ReadInto(int descriptor, uint8_t* bytes, size_t size) {
    size_t delivered = 0;
    while (delivered < size) {
        // A read may fall short, so the next goes on from the count reached: after 6 of 10 bytes
        // it asks for 4 at offset 6.
        const ssize_t n =
            pread(descriptor, bytes + delivered, size - delivered, static_cast<off_t>(delivered));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        delivered += static_cast<size_t>(n);
    }
    return delivered;
}

}  // namespace

bool OpenNfoFile(const char* name, NfoFile& file) {
    // Not blocking, so that a FIFO of that name cannot hold the program up.
    file = {};
    const int descriptor = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        file.openError = errno;
        return false;
    }
    struct stat status {};
    // Checks the open descriptor, not the name, so the file checked is the one read.
    if (fstat(descriptor, &status) != 0) {
        file.openError = errno;
    } else if (S_ISDIR(status.st_mode)) {
        file.openError = EISDIR;
    } else if (!S_ISREG(status.st_mode)) {
        file.openError = NotRegularFile;
    } else if (static_cast<uint64_t>(status.st_size) > MaxTextBytes) {
        file.openError = TextTooLarge;
        file.fileSize = static_cast<uint64_t>(status.st_size);
    }
    if (file.openError != 0) {
        close(descriptor);
        return false;
    }
    file = {.descriptor = descriptor};
    const auto size = static_cast<size_t>(status.st_size);
    // mmap refuses a length of 0. An empty file, like a failed mapping below, counts as opened
    // without a view, so callers must expect that.
    if (size == 0) return true;
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (view == MAP_FAILED) return true;
    file.view = static_cast<const uint8_t*>(view);
    file.mappedSize = size;
    // May be less than mappedSize if the file shrank meanwhile; unmapping needs the full length.
    file.size = ReadInto(descriptor, static_cast<uint8_t*>(view), size);
    return true;
}

void UnmapNfoFile(NfoFile& file) {
    if (file.view != nullptr) munmap(const_cast<uint8_t*>(file.view), file.mappedSize);
    file.view = nullptr;
    file.size = 0;
    file.mappedSize = 0;
}

void CloseNfoFile(NfoFile& file) {
    if (file.descriptor >= 0) close(file.descriptor);
    file.descriptor = -1;
}

}  // namespace qor
