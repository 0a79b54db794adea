// FLAC through libsndfile: 16 or 24-bit stereo, lossless, so decoding gives back exactly the
// rendered samples (FLAC holds no floats). The library is loaded only when a FLAC file is written:
// linked to the program, it and the codec libraries it brings would be loaded by every run,
// which costs a WAV render of a short song about 2 % of its time. The library writes through
// the output's own calls, so that a write failure reads as any other.
#include <dlfcn.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "tools/xmrender/audio_encoder.h"

namespace qor {

namespace {

constexpr const char* LibraryName = "libsndfile.so.1";

// The library's functions that writing FLAC needs.
struct Sndfile {
    decltype(&sf_open_virtual) openVirtual = nullptr;
    decltype(&sf_writef_short) writeFrames = nullptr;
    decltype(&sf_writef_int) writeIntFrames = nullptr;
    decltype(&sf_set_string) setString = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_strerror) describe = nullptr;
    decltype(&sf_error_number) describeNumber = nullptr;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// Loads the library once; false with error set when it or one of its functions is missing.
bool LoadSndfile(Sndfile& functions, std::string& error) {
    static void* library = ::dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        error = std::string("FLAC needs ") + LibraryName + ": " + ::dlerror();
        return false;
    }
    if (Find(library, "sf_open_virtual", functions.openVirtual) &&
        Find(library, "sf_writef_short", functions.writeFrames) &&
        Find(library, "sf_writef_int", functions.writeIntFrames) &&
        Find(library, "sf_set_string", functions.setString) &&
        Find(library, "sf_close", functions.close) &&
        Find(library, "sf_strerror", functions.describe) &&
        Find(library, "sf_error_number", functions.describeNumber))
        return true;
    error = std::string(LibraryName) + " lacks a function FLAC needs";
    return false;
}

// The output as the library's virtual file; the first write failure is kept for the message.
struct VirtualOutput {
    OutputFile* file = nullptr;
    std::string fault;

    static VirtualOutput& Of(void* data) { return *static_cast<VirtualOutput*>(data); }

    static sf_count_t Length(void* data) {
        struct stat info {};
        if (::fstat(Of(data).file->descriptor(), &info) != 0) return -1;
        return S_ISREG(info.st_mode) ? info.st_size : 0;
    }
    static sf_count_t Seek(sf_count_t offset, int whence, void* data) {
        return ::lseek(Of(data).file->descriptor(), offset, whence);
    }
    static sf_count_t Read(void* bytes, sf_count_t count, void* data) {
        const ssize_t got = ::read(Of(data).file->descriptor(), bytes, static_cast<size_t>(count));
        return got < 0 ? 0 : got;
    }
    static sf_count_t Write(const void* bytes, sf_count_t count, void* data) {
        VirtualOutput& output = Of(data);
        if (!output.fault.empty()) return 0;
        std::string error;
        if (output.file->Write(bytes, static_cast<size_t>(count), error)) return count;
        output.fault = error;
        return 0;
    }
    static sf_count_t Tell(void* data) { return ::lseek(Of(data).file->descriptor(), 0, SEEK_CUR); }
};

class FlacEncoder : public AudioEncoder {
public:
    ~FlacEncoder() override {
        if (file_ != nullptr) sf_.close(file_);
    }

    bool Begin(OutputFile& file, const StreamFacts& facts, std::string& error) override {
        if (facts.samples == SampleFormat::Float32) {
            error = "FLAC holds no floats; give --bits 24";
            return false;
        }
        if (!LoadSndfile(sf_, error)) return false;
        output_.file = &file;
        wide_ = facts.samples == SampleFormat::Int24;
        SF_INFO info{};
        info.samplerate = static_cast<int>(facts.rate);
        info.channels = 2;
        info.format = SF_FORMAT_FLAC | (wide_ ? SF_FORMAT_PCM_24 : SF_FORMAT_PCM_16);
        file_ = sf_.openVirtual(&io_, SFM_WRITE, &info, &output_);
        if (file_ == nullptr) return Failed("cannot start the FLAC stream: ", nullptr, error);
        if (!facts.title.empty()) sf_.setString(file_, SF_STR_TITLE, facts.title.c_str());
        if (!facts.comment.empty()) sf_.setString(file_, SF_STR_COMMENT, facts.comment.c_str());
        return true;
    }

    bool Write(const void* samples, size_t frames, std::string& error) override {
        const auto count = static_cast<sf_count_t>(frames);
        sf_count_t written = 0;
        if (wide_) {
            // The library takes 24-bit samples in the top bits of an int.
            widened_.resize(2 * frames);
            const auto* values = static_cast<const int32_t*>(samples);
            for (size_t i = 0; i < 2 * frames; ++i)
                widened_[i] = static_cast<int32_t>(static_cast<uint32_t>(values[i]) << 8);
            written = sf_.writeIntFrames(file_, widened_.data(), count);
        } else {
            written = sf_.writeFrames(file_, static_cast<const int16_t*>(samples), count);
        }
        if (written == count && output_.fault.empty()) return true;
        return Failed("", file_, error);
    }

    bool End(std::string& error) override {
        const int result = sf_.close(file_);
        file_ = nullptr;
        if (result == 0 && output_.fault.empty()) return true;
        if (!output_.fault.empty()) return Failed("", nullptr, error);
        error = std::string("cannot complete the FLAC stream: ") + sf_.describeNumber(result);
        return false;
    }

private:
    // The output's own fault when a write failed, else the library's message.
    bool Failed(const char* what, SNDFILE* file, std::string& error) {
        error = !output_.fault.empty() ? output_.fault : what + std::string(sf_.describe(file));
        return false;
    }

    Sndfile sf_;
    VirtualOutput output_;
    SF_VIRTUAL_IO io_{VirtualOutput::Length, VirtualOutput::Seek, VirtualOutput::Read,
                      VirtualOutput::Write, VirtualOutput::Tell};
    SNDFILE* file_ = nullptr;
    bool wide_ = false;  // 24-bit samples
    std::vector<int32_t> widened_;
};

}  // namespace

std::unique_ptr<AudioEncoder> MakeFlacEncoder() {
    return std::make_unique<FlacEncoder>();
}

}  // namespace qor
