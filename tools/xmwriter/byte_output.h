// Little-endian appending to a byte vector, for the XM writer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qor {

class ByteOutput {
public:
    explicit ByteOutput(std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    void U8(uint8_t value) { bytes_.push_back(value); }
    void U16(uint16_t value) {
        U8(static_cast<uint8_t>(value));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    // The text cut or padded with zeros to exactly width bytes.
    void Text(std::string_view text, size_t width) {
        for (size_t i = 0; i < width; ++i) U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
    void Bytes(const std::vector<uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }
    size_t Size() const { return bytes_.size(); }
    // Cuts or zero-pads everything written since `start` to exactly `size` bytes.
    void FitFrom(size_t start, size_t size) { bytes_.resize(start + size, 0); }

private:
    std::vector<uint8_t>& bytes_;
};

}  // namespace qor
