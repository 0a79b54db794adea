// WAV and raw PCM: 16-bit little-endian samples, after a 44-byte RIFF header for WAV.
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "tools/xmrender/audio_encoder.h"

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

std::array<uint8_t, HeaderBytes> Header(uint64_t frames) {
    const auto dataBytes = static_cast<uint32_t>(frames * BytesPerFrame);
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

class PcmEncoder : public AudioEncoder {
public:
    explicit PcmEncoder(bool wavHeader) : wavHeader_(wavHeader) {}

    uint64_t FrameLimit() const override { return wavHeader_ ? WavFrameLimit : UINT64_MAX; }
    bool Begin(OutputFile& file, uint64_t frames, std::string& error) override {
        file_ = &file;
        const uint64_t headerBytes = wavHeader_ ? HeaderBytes : 0;
        file.Reserve(headerBytes + frames * BytesPerFrame);
        if (!wavHeader_) return true;
        const std::array<uint8_t, HeaderBytes> header = Header(frames);
        return file.Write(header.data(), header.size(), error);
    }

    bool Write(const int16_t* samples, size_t frames, std::string& error) override {
        if constexpr (std::endian::native == std::endian::little) {
            return file_->Write(samples, frames * BytesPerFrame, error);
        } else {
            std::vector<uint8_t> bytes(frames * BytesPerFrame);
            for (size_t i = 0; i < frames * Channels; ++i) {
                bytes[2 * i] = static_cast<uint8_t>(samples[i]);
                bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
            }
            return file_->Write(bytes.data(), bytes.size(), error);
        }
    }

    bool End(std::string&) override { return true; }

private:
    bool wavHeader_;
    OutputFile* file_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioEncoder> MakePcmEncoder(bool wavHeader) {
    return std::make_unique<PcmEncoder>(wavHeader);
}

std::unique_ptr<AudioEncoder> MakeEncoder(AudioFormat format) {
    switch (format) {
        case AudioFormat::Flac:
            return MakeFlacEncoder();
        case AudioFormat::Raw:
            return MakePcmEncoder(false);
        case AudioFormat::Wav:
            break;
    }
    return MakePcmEncoder(true);
}

}  // namespace qor
