// FLAC through libsndfile: 16-bit stereo at 44,100 Hz, lossless, so decoding gives back
// exactly the rendered samples. The library is loaded only when a FLAC file is written:
// linked to the program, it and the codec libraries it brings would be loaded by every run,
// which costs a WAV render of a short song about 2 % of its time.
#include <dlfcn.h>
#include <sndfile.h>

#include "tools/xmrender/audio_encoder.h"

namespace qor {

namespace {

constexpr const char* LibraryName = "libsndfile.so.1";

// The library's functions that writing FLAC needs.
struct Sndfile {
    decltype(&sf_open_fd) openFd = nullptr;
    decltype(&sf_writef_short) writeFrames = nullptr;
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
    if (Find(library, "sf_open_fd", functions.openFd) &&
        Find(library, "sf_writef_short", functions.writeFrames) &&
        Find(library, "sf_close", functions.close) &&
        Find(library, "sf_strerror", functions.describe) &&
        Find(library, "sf_error_number", functions.describeNumber))
        return true;
    error = std::string(LibraryName) + " lacks a function FLAC needs";
    return false;
}

class FlacEncoder : public AudioEncoder {
public:
    ~FlacEncoder() override {
        if (file_ != nullptr) sf_.close(file_);
    }

    bool Begin(OutputFile& file, uint64_t, std::string& error) override {
        if (!LoadSndfile(sf_, error)) return false;
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        file_ = sf_.openFd(file.descriptor(), SFM_WRITE, &info, SF_FALSE);
        if (file_ == nullptr) {
            error = std::string("cannot start the FLAC stream: ") + sf_.describe(nullptr);
            return false;
        }
        return true;
    }

    bool Write(const int16_t* samples, size_t frames, std::string& error) override {
        const auto count = static_cast<sf_count_t>(frames);
        if (sf_.writeFrames(file_, samples, count) == count) return true;
        error = sf_.describe(file_);
        return false;
    }

    bool End(std::string& error) override {
        const int result = sf_.close(file_);
        file_ = nullptr;
        if (result == 0) return true;
        error = std::string("cannot complete the FLAC stream: ") + sf_.describeNumber(result);
        return false;
    }

private:
    Sndfile sf_;
    SNDFILE* file_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioEncoder> MakeFlacEncoder() {
    return std::make_unique<FlacEncoder>();
}

}  // namespace qor
