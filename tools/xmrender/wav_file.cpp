/*
 * Writes a header computed in advance from the promised frame count, then the samples, through one
 * descriptor. Open picks the target and writes the header, Append adds samples, and Finish closes
 * an owned descriptor and renames a temporary file into place. Header and samples both go through
 * WriteAll, which calls Abandon on failure; the destructor calls it too, for an output never
 * finished. Nothing goes back to correct the header, so the samples appended must add up to the
 * count given to Open.
 */
#include "tools/xmrender/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace qor {

namespace {

constexpr uint32_t FramesPerSecond = 44100;
constexpr uint16_t Channels = 2;
constexpr uint16_t BitsPerSample = 16;
constexpr uint16_t BytesPerFrame = Channels * BitsPerSample / 8;
constexpr size_t HeaderBytes = 44;

void Put16(uint8_t*& out, uint16_t value) {
    *out++ = static_cast<uint8_t>(value);
    *out++ = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t*& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

void PutTag(uint8_t*& out, const char* tag) {
    std::memcpy(out, tag, 4);
    out += 4;
}

// The sizes are 32-bit, so frames must not exceed WavFrameLimit or the product is cut. For 44100
// frames dataBytes is 44100 * 4 = 176400, and the RIFF size is 176436: it counts everything after
// its own tag and size field, which is 44 - 8 = 36 header bytes plus the data.
std::array<uint8_t, HeaderBytes> Header(uint64_t frames) {
    const uint32_t dataBytes = static_cast<uint32_t>(frames * BytesPerFrame);
    std::array<uint8_t, HeaderBytes> header{};
    uint8_t* out = header.data();
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // linear PCM
    Put16(out, Channels);
    Put32(out, FramesPerSecond);
    Put32(out, FramesPerSecond * BytesPerFrame);
    Put16(out, BytesPerFrame);
    Put16(out, BitsPerSample);
    PutTag(out, "data");
    Put32(out, dataBytes);
    return header;
}

// "a.wav" gives ".", "/a.wav" gives "/" and "out/a.wav" gives "out". The temporary file must be in
// the target's folder because rename cannot move a file to another file system.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The permissions a newly created file gets: read and write for all, less the umask.
mode_t NewFileMode() {
    // The umask can only be read by setting it, so it is replaced for a moment and put back. A
    // mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Allocates the whole file's blocks at once: the writes then fill space the file system
// holds already, instead of reserving it page by page and allocating it all when the file
// replaces an existing one. Where the file system cannot, or space is short, the writes go
// on as they would have, and report any fault themselves.
void Reserve(int descriptor, uint64_t bytes) {
    ::fallocate(descriptor, 0, 0, static_cast<off_t>(bytes));
}

}  // namespace

WavOutput::~WavOutput() {
    Abandon();
}

bool WavOutput::Open(const std::string& path, uint64_t frames, std::string& error) {
    path_ = path;
    struct stat existing {};
    // A stat that fails for whatever reason counts as no existing file; the path then goes to
    // OpenTemporary, whose mkstemp reports an unusable folder.
    const bool exists = path != "-" && ::stat(path.c_str(), &existing) == 0;
    if (path == "-") {
        direct_ = true;
        descriptor_ = STDOUT_FILENO;
    } else if (exists && S_ISDIR(existing.st_mode)) {
        // Caught here because otherwise only the rename in Finish would fail, after the whole
        // render.
        error = "is a directory";
        return false;
    } else if (exists && !S_ISREG(existing.st_mode)) {
        direct_ = true;
        descriptor_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor_ < 0) {
            error = std::strerror(errno);
            return false;
        }
        ownsDescriptor_ = true;
    } else if (!OpenTemporary(error)) {
        return false;
    } else {
        // Where the reservation succeeds it also sets the file's length to 44 + frames * 4 bytes,
        // so appending fewer frames would leave zeros at the end.
        Reserve(descriptor_, HeaderBytes + frames * BytesPerFrame);
    }
    const std::array<uint8_t, HeaderBytes> header = Header(frames);
    return WriteAll(header.data(), header.size(), error);
}

bool WavOutput::Append(const int16_t* samples, size_t count, std::string& error) {
    if constexpr (std::endian::native == std::endian::little) {
        return WriteAll(samples, count * sizeof(int16_t), error);
    } else {
        // On a big-endian machine the bytes are swapped into a copy: a sample of 0x1234 is stored
        // as 34 12.
        std::vector<uint8_t> bytes(count * 2);
        for (size_t i = 0; i < count; ++i) {
            bytes[2 * i] = static_cast<uint8_t>(samples[i]);
            bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
        }
        return WriteAll(bytes.data(), bytes.size(), error);
    }
}

bool WavOutput::Finish(std::string& error) {
    const int descriptor = descriptor_;
    // A temporary file is owned although ownsDescriptor_ stays false for it; only standard output
    // is left open.
    const bool owned = ownsDescriptor_ || !direct_;
    // Cleared before the close so that Abandon, after a failed close, does not close the same
    // number again.
    descriptor_ = -1;
    ownsDescriptor_ = false;
    // A close can report a delayed write error, so the final name is given only after it succeeds.
    if (owned && ::close(descriptor) != 0) {
        error = std::strerror(errno);
        Abandon();
        return false;
    }
    if (direct_) return true;
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        error = std::strerror(errno);
        Abandon();
        return false;
    }
    // With the name cleared, the destructor's Abandon has nothing to unlink.
    temporaryPath_.clear();
    return true;
}

bool WavOutput::OpenTemporary(std::string& error) {
    // For "out/a.wav" this is "out/.a.wav.XXXXXX". mkstemp replaces the six X in place, hence the
    // writable, zero-terminated copy.
    const std::string pattern = FolderOf(path_) + "/." + NameOf(path_) + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    descriptor_ = ::mkstemp(name.data());
    if (descriptor_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    temporaryPath_ = name.data();
    // mkstemp creates the file readable and writable by its owner alone, and the rename would
    // carry those permissions over to the finished file.
    if (::fchmod(descriptor_, NewFileMode()) != 0) {
        error = std::strerror(errno);
        Abandon();
        return false;
    }
    return true;
}

bool WavOutput::WriteAll(const void* bytes, size_t size, std::string& error) {
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        // A write may take only part of the bytes, so the loop moves on by what was accepted until
        // none remain.
        const ssize_t written = ::write(descriptor_, next, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // The message is taken before Abandon, whose close and unlink may change errno. A
            // write of zero bytes counts as a failure, or the loop could spin forever.
            error = written < 0 ? std::strerror(errno) : "nothing could be written";
            Abandon();
            return false;
        }
        next += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// May run more than once, as after a failed write and again in the destructor: the descriptor and
// the name are reset, so a second call does nothing.
void WavOutput::Abandon() {
    if (descriptor_ >= 0 && (ownsDescriptor_ || !direct_)) ::close(descriptor_);
    descriptor_ = -1;
    ownsDescriptor_ = false;
    if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}

}  // namespace qor
