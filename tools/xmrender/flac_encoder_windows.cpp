// The Windows build writes no FLAC: it would need libsndfile's DLL beside the program, which
// a lone xmrender.exe does not have. A FLAC output fails at its start, as it does elsewhere
// when the library is missing, before anything is written.
#include "tools/xmrender/audio_encoder.h"

namespace qor {

namespace {

class FlacEncoder : public AudioEncoder {
public:
    bool Begin(OutputFile&, const StreamFacts&, std::string& error) override {
        error = "FLAC is not written by the Windows build; write WAV or raw";
        return false;
    }
    bool Write(const void*, size_t, std::string&) override { return false; }
    bool End(std::string&) override { return false; }
};

}  // namespace

std::unique_ptr<AudioEncoder> MakeFlacEncoder() {
    return std::make_unique<FlacEncoder>();
}

}  // namespace qor
