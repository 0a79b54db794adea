// WAV and raw PCM: little-endian samples of 16 or 24 bits, or 32-bit floats, after a 44-byte
// RIFF header for WAV. The song's title and the tracker's name follow the samples in a LIST
// INFO chunk (INAM, ICMT), where readers that do not know it skip it.
#include <array>
#include <bit>
#include <cstring>
#include <vector>

#include "tools/xmrender/audio_encoder.h"

namespace qor {

namespace {

constexpr uint16_t Channels = 2;
constexpr size_t HeaderBytes = 44;
constexpr uint16_t LinearPcm = 1;
constexpr uint16_t FloatingPoint = 3;

// The pointer is taken by reference, so each call moves it on and the header is written as one
// sequence of puts.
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

std::array<uint8_t, HeaderBytes> Header(const StreamFacts& facts, size_t trailingBytes) {
    const uint32_t sampleBytes = SampleBytes(facts.samples);
    const uint32_t frameBytes = Channels * sampleBytes;
    const auto dataBytes = static_cast<uint32_t>(facts.frames * frameBytes);
    std::array<uint8_t, HeaderBytes> header{};
    uint8_t* out = header.data();
    PutTag(out, "RIFF");
    Put32(out, static_cast<uint32_t>(36 + dataBytes + trailingBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, facts.samples == SampleFormat::Float32 ? FloatingPoint : LinearPcm);
    Put16(out, Channels);
    Put32(out, facts.rate);
    Put32(out, facts.rate * frameBytes);
    Put16(out, static_cast<uint16_t>(frameBytes));
    Put16(out, static_cast<uint16_t>(8 * sampleBytes));
    PutTag(out, "data");
    Put32(out, dataBytes);
    return header;
}

class PcmEncoder : public AudioEncoder {
public:
    explicit PcmEncoder(bool wavHeader) : wavHeader_(wavHeader) {}

    uint64_t FrameLimit(SampleFormat format) const override {
        if (!wavHeader_) return UINT64_MAX;
        return (WavDataLimit - InfoBytesLimit) / (Channels * SampleBytes(format));
    }

    bool Begin(OutputFile& file, const StreamFacts& facts, std::string& error) override {
        file_ = &file;
        format_ = facts.samples;
        if (wavHeader_) info_ = InfoChunk(facts);
        const uint64_t headerBytes = wavHeader_ ? HeaderBytes : 0;
        file.Reserve(headerBytes + facts.frames * Channels * SampleBytes(format_) + info_.size());
        if (!wavHeader_) return true;
        const std::array<uint8_t, HeaderBytes> header = Header(facts, info_.size());
        return file.Write(header.data(), header.size(), error);
    }

    bool Write(const void* samples, size_t frames, std::string& error) override {
        const size_t count = frames * Channels;
        if (format_ != SampleFormat::Int24 && std::endian::native == std::endian::little)
            return file_->Write(samples, count * SampleBytes(format_), error);
        bytes_.resize(count * SampleBytes(format_));
        uint8_t* out = bytes_.data();
        for (size_t i = 0; i < count; ++i) {
            uint32_t value = 0;
            if (format_ == SampleFormat::Int16) {
                value = static_cast<uint16_t>(static_cast<const int16_t*>(samples)[i]);
            } else if (format_ == SampleFormat::Int24) {
                value = static_cast<uint32_t>(static_cast<const int32_t*>(samples)[i]);
            } else {
                value = std::bit_cast<uint32_t>(static_cast<const float*>(samples)[i]);
            }
            for (uint32_t byte = 0; byte < SampleBytes(format_); ++byte)
                *out++ = static_cast<uint8_t>(value >> (8 * byte));
        }
        return file_->Write(bytes_.data(), bytes_.size(), error);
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
    SampleFormat format_ = SampleFormat::Int16;
    std::vector<uint8_t> info_;
    std::vector<uint8_t> bytes_;  // samples laid out little-endian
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
    // WAV is made outside the switch, so that the function returns an encoder for any value of
    // format.
    return MakePcmEncoder(true);
}

}  // namespace qor
