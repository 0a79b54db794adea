// WAV and raw PCM: 16-bit little-endian samples, after a 44-byte RIFF header for WAV. The
// song's title and the tracker's name follow the samples in a LIST INFO chunk (INAM, ICMT),
// where readers that do not know it skip it.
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

void Append32(std::vector<uint8_t>& bytes, uint32_t value) {
    uint8_t four[4];
    uint8_t* out = four;
    Put32(out, value);
    bytes.insert(bytes.end(), four, four + 4);
}

// One INFO entry: its tag, the size of the text with its ending zero, the text, a pad byte
// to an even size.
void AppendInfo(std::vector<uint8_t>& bytes, const char* tag, const std::string& text) {
    if (text.empty()) return;
    bytes.insert(bytes.end(), tag, tag + 4);
    Append32(bytes, static_cast<uint32_t>(text.size() + 1));
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    if (bytes.size() % 2 != 0) bytes.push_back(0);
}

// The LIST INFO chunk of the tags; empty when there are none.
std::vector<uint8_t> InfoChunk(const StreamFacts& facts) {
    std::vector<uint8_t> entries;
    AppendInfo(entries, "INAM", facts.title);
    AppendInfo(entries, "ICMT", facts.comment);
    if (entries.empty()) return {};
    std::vector<uint8_t> chunk{'L', 'I', 'S', 'T'};
    Append32(chunk, static_cast<uint32_t>(4 + entries.size()));
    chunk.insert(chunk.end(), {'I', 'N', 'F', 'O'});
    chunk.insert(chunk.end(), entries.begin(), entries.end());
    return chunk;
}

std::array<uint8_t, HeaderBytes> Header(uint64_t frames, size_t trailingBytes) {
    const auto dataBytes = static_cast<uint32_t>(frames * BytesPerFrame);
    std::array<uint8_t, HeaderBytes> header{};
    uint8_t* out = header.data();
    PutTag(out, "RIFF");
    Put32(out, static_cast<uint32_t>(36 + dataBytes + trailingBytes));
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

    uint64_t FrameLimit() const override {
        return wavHeader_ ? WavFrameLimit - (InfoBytesLimit + BytesPerFrame - 1) / BytesPerFrame
                          : UINT64_MAX;
    }

    bool Begin(OutputFile& file, const StreamFacts& facts, std::string& error) override {
        file_ = &file;
        if (wavHeader_) info_ = InfoChunk(facts);
        const uint64_t headerBytes = wavHeader_ ? HeaderBytes : 0;
        file.Reserve(headerBytes + facts.frames * BytesPerFrame + info_.size());
        if (!wavHeader_) return true;
        const std::array<uint8_t, HeaderBytes> header = Header(facts.frames, info_.size());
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

    bool End(std::string& error) override {
        return info_.empty() || file_->Write(info_.data(), info_.size(), error);
    }

private:
    // The most the tags take: two texts of 20 bytes with their zeros and pads, the
    // entries' and the chunk's heads.
    static constexpr uint64_t InfoBytesLimit = 12 + 2 * (8 + 22);

    bool wavHeader_;
    OutputFile* file_ = nullptr;
    std::vector<uint8_t> info_;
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
