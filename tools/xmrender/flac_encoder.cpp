// FLAC through libsndfile: 16-bit stereo at 44,100 Hz, lossless, so decoding gives back
// exactly the rendered samples.
#include <sndfile.h>

#include "tools/xmrender/audio_encoder.h"

namespace qor {

namespace {

class FlacEncoder : public AudioEncoder {
public:
    ~FlacEncoder() override {
        if (file_ != nullptr) sf_close(file_);
    }

    bool Begin(OutputFile& file, bool, uint64_t, std::string& error) override {
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        file_ = sf_open_fd(file.descriptor(), SFM_WRITE, &info, SF_FALSE);
        if (file_ == nullptr) {
            error = std::string("cannot start the FLAC stream: ") + sf_strerror(nullptr);
            return false;
        }
        return true;
    }

    bool Write(const int16_t* samples, size_t frames, std::string& error) override {
        const auto count = static_cast<sf_count_t>(frames);
        if (sf_writef_short(file_, samples, count) == count) return true;
        error = sf_strerror(file_);
        return false;
    }

    bool End(uint64_t, std::string& error) override {
        const int result = sf_close(file_);
        file_ = nullptr;
        if (result == 0) return true;
        error = std::string("cannot complete the FLAC stream: ") + sf_error_number(result);
        return false;
    }

private:
    SNDFILE* file_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioEncoder> MakeFlacEncoder() {
    return std::make_unique<FlacEncoder>();
}

}  // namespace qor
