// The canvas as a PNG file on Windows, where the build has no PNG library: 8-bit RGB rows
// in zlib's stored (uncompressed) blocks, which every PNG reader takes. Written to a
// temporary file beside path and moved over it when complete.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/png_picture.h"
#include "utf/wide_text.h"

namespace qor {
namespace {

// A stored block gives its length in 16 bits.
constexpr size_t StoredBlockLimit = 65535;

// Entry n is the remainder of the single byte n after eight shifts. For n = 128, seven shifts
// bring the bit down to 1 and the eighth gives 0xEDB88320.
std::array<uint32_t, 256> CrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

uint32_t Crc(const uint8_t* bytes, size_t size) {
    // Built at the first call and shared by the later ones.
    static const std::array<uint32_t, 256> table = CrcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Both sums are reduced at each byte, so they stay below 65521 and fit their 16-bit halves. No
// bytes give 1; the single byte 1 gives a = 2, b = 2 and so 0x00020002.
uint32_t Adler32(const std::vector<uint8_t>& bytes) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Highest byte first, as PNG and zlib want their numbers: 800 is written as 00 00 03 20.
void PutBig32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
// type must have at least four characters; an empty chunk takes 12 bytes.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    // Marks the type's first byte, where the CRC begins.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, Crc(out.data() + start, out.size() - start));
}

// Each row: filter 0, then red, green, blue of each pixel.
std::vector<uint8_t> Scanlines(const Canvas& canvas) {
    std::vector<uint8_t> rows;
    // One filter byte and three colour bytes a pixel: a 2 by 2 canvas takes 2 * (1 + 6) = 14
    // bytes.
    rows.reserve(static_cast<size_t>(canvas.height) * (1 + static_cast<size_t>(canvas.width) * 3));
    for (int32_t y = 0; y < canvas.height; ++y) {
        rows.push_back(0);
        for (int32_t x = 0; x < canvas.width; ++x) {
            const Pixel pixel = PixelAt(canvas, x, y);
            // The cast keeps the low byte only, so whatever stands above red in the pixel is
            // dropped.
            rows.push_back(static_cast<uint8_t>(pixel >> 16));
            rows.push_back(static_cast<uint8_t>(pixel >> 8));
            rows.push_back(static_cast<uint8_t>(pixel));
        }
    }
    return rows;
}

// Wraps raw in a two-byte header, stored blocks and the checksum of the raw bytes. For 70,000
// bytes the blocks hold 65,535 and 4,465, and the result is 2 + 5 + 65,535 + 5 + 4,465 + 4 =
// 70,016 bytes.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out{0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so empty input still gets the final block that ends the stream.
    do {
        const size_t size = std::min(StoredBlockLimit, raw.size() - at);
        const bool last = at + size == raw.size();
        // The lowest bit marks the last block and the zero bits above it say "stored".
        out.push_back(last ? 1 : 0);
        // The length goes low byte first, followed by its complement as a check: 4,465 is 0x1171,
        // written as 71 11 8E EE.
        out.push_back(static_cast<uint8_t>(size));
        out.push_back(static_cast<uint8_t>(size >> 8));
        out.push_back(static_cast<uint8_t>(~size));
        out.push_back(static_cast<uint8_t>(~size >> 8));
        out.insert(out.end(), raw.begin() + static_cast<ptrdiff_t>(at),
                   raw.begin() + static_cast<ptrdiff_t>(at + size));
        at += size;
    } while (at < raw.size());
    PutBig32(out, Adler32(raw));
    return out;
}

std::vector<uint8_t> EncodePng(const Canvas& canvas) {
    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(canvas.width));
    PutBig32(header, static_cast<uint32_t>(canvas.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no interlace
    PutChunk(png, "IHDR", header);
    // All the image data goes into one IDAT chunk, between the header and the end mark as PNG
    // orders them.
    PutChunk(png, "IDAT", StoredZlib(Scanlines(canvas)));
    PutChunk(png, "IEND", {});
    return png;
}

std::string SystemError(DWORD error) {
    return "Windows error " + std::to_string(error);
}

}  // namespace

bool WritePngPicture(const std::string& path, const Canvas& canvas, std::string& reason) {
    if (canvas.width <= 0 || canvas.height <= 0) {
        reason = "the picture is empty";
        return false;
    }
    const std::vector<uint8_t> png = EncodePng(canvas);
    const std::wstring final = WideFromUtf8(path);
    const std::wstring temporary = final + L".partial";
    // Share mode 0 keeps other programs from opening the file until it is closed.
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = SystemError(GetLastError());
        return false;
    }
    DWORD written = 0;
    // The count is compared as well, so a short write is not taken for a whole picture.
    bool done = WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr) &&
                written == png.size();
    if (!done) reason = SystemError(GetLastError());
    // CloseHandle stands first in the test so that it also runs after a failed write; the earlier
    // reason is then kept. The file must be closed before it can be moved or deleted, as it was
    // opened without sharing.
    if (!CloseHandle(file) && done) {
        reason = SystemError(GetLastError());
        done = false;
    }
    // Without MOVEFILE_REPLACE_EXISTING the move would fail when path already exists.
    if (done && !MoveFileExW(temporary.c_str(), final.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        reason = SystemError(GetLastError());
        done = false;
    }
    if (!done) DeleteFileW(temporary.c_str());
    return done;
}

}  // namespace qor
