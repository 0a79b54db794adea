// The icon: the window's as committed (what the generator draws, in a form the window can load)
// and the desktop's PNG files drawn from the same art.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <vector>

#include "tests/content/committed_file.h"
#include "tools/compose/bmp_image.h"
#include "tools/compose/ico_image.h"
#include "tools/compose/icon_art.h"
#include "tools/compose/png_file.h"

namespace qor {
namespace {

const char* const IconPath = "resources/icon.bmp";
const char* const WindowsIconPath = "resources/icon.ico";

// Builds the value from its last byte down, so the bytes 42 4D give 0x4D42. A size above 4 would
// shift the higher bytes out, and at() throws when a file is too short for the field.
uint32_t Field(const std::vector<uint8_t>& bytes, size_t offset, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes.at(offset + i);
    return value;
}

// A little-endian header field and the value it must hold.
struct HeaderField {
    const char* name;
    size_t offset;
    int size;
    uint32_t expected;
};

void ExpectFields(const std::vector<uint8_t>& bytes, const std::vector<HeaderField>& fields) {
    for (const HeaderField& f : fields) {
        EXPECT_EQ(Field(bytes, f.offset, f.size), f.expected) << f.name;
    }
}

TEST(Icon, GeneratorDrawsTheCommittedIcon) {
    EXPECT_TRUE(EncodeBmp(DrawIcon(64)) == CommittedFile(IconPath))
        << IconPath << " differs from what the generator draws; rebuild it with the "
        << "write_icon target";
}

TEST(Icon, GeneratorDrawsTheCommittedWindowsIcon) {
    EXPECT_TRUE(EncodeIco(DrawIcon(64)) == CommittedFile(WindowsIconPath))
        << WindowsIconPath << " differs from what the generator draws; rebuild it with the "
        << "write_icon target";
}

// One 64 x 64 entry of 32 bits whose image holds the same pixels as the BMP and a clear mask.
TEST(Icon, WindowsIconHoldsTheBmpsPixels) {
    const std::vector<uint8_t> ico = CommittedFile(WindowsIconPath);
    const std::vector<uint8_t> bmp = CommittedFile(IconPath);
    constexpr size_t PixelBytes = 64 * 64 * 4;
    // The 22 bytes are a 6-byte directory header and one 16-byte entry; a 40-byte bitmap header
    // follows, then the pixels, then a mask of 64 rows at one bit a pixel, 8 bytes each. The
    // iterators below rely on this size, so a mismatch ends the test here.
    ASSERT_EQ(ico.size(), 22u + 40u + PixelBytes + 64u * 8u);
    // The bitmap header counts the rows of the pixels and of the mask together, hence a height of
    // 128 for an icon of 64.
    const std::vector<HeaderField> fields = {
        {"type", 2, 2, 1},
        {"count", 4, 2, 1},
        {"width", 6, 1, 64},
        {"height", 7, 1, 64},
        {"bits per pixel", 12, 2, 32},
        {"image offset", 18, 4, 22},
        {"header size", 22, 4, 40},
        {"double height", 30, 4, 128},
    };
    ExpectFields(ico, fields);
    // The pixels start at 22 + 40 = 62 in the icon and at 14 + 108 = 122 in the BMP.
    EXPECT_TRUE(std::equal(ico.begin() + 62, ico.begin() + 62 + PixelBytes, bmp.begin() + 122));
    EXPECT_TRUE(
        std::all_of(ico.begin() + 62 + PixelBytes, ico.end(), [](uint8_t b) { return b == 0; }));
}

TEST(Icon, Is64By64With32BitPixelsAndAnAlphaMask) {
    const std::vector<uint8_t> bytes = CommittedFile(IconPath);
    // The sum is 16,506, the same number the file size field must hold.
    ASSERT_EQ(bytes.size(), 14u + 108u + 64u * 64u * 4u);
    // The signature is "BM" read as a little-endian number. A compression field of 3 means that
    // the four masks say where each channel lies, here blue in the lowest byte and alpha in the
    // highest.
    const std::vector<HeaderField> fields = {
        {"signature", 0, 2, 0x4D42},
        {"file size", 2, 4, 16506},
        {"pixel offset", 10, 4, 122},
        {"header size", 14, 4, 108},
        {"width", 18, 4, 64},
        {"height (bottom-up)", 22, 4, 64},
        {"planes", 26, 2, 1},
        {"bits per pixel", 28, 2, 32},
        {"bit fields", 30, 4, 3},
        {"red mask", 54, 4, 0x00FF0000},
        {"green mask", 58, 4, 0x0000FF00},
        {"blue mask", 62, 4, 0x000000FF},
        {"alpha mask", 66, 4, 0xFF000000},
    };
    ExpectFields(bytes, fields);
}

TEST(Icon, CornersAreClearAndTheMiddleIsOpaque) {
    const RgbaImage icon = DrawIcon(64);
    // Pixels lie row by row, so (63, 63) is index 4,095, the last one.
    auto alpha = [&](int x, int y) { return icon.pixels[static_cast<size_t>(y * 64 + x)].alpha; };
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) {
        EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(alpha(32, 32), 255);
}

// The desktop's icons: PNG files that read back as the pixels drawn, straight alpha kept.
TEST(Icon, DesktopPngsHoldThePixelsDrawn) {
    for (const int size : {64, 128}) {
        SCOPED_TRACE(size);
        const RgbaImage drawn = DrawIcon(size);
        const std::vector<uint8_t> file = EncodePng(drawn);
        png_image header{};
        // libpng refuses the structure unless its version is set before the first call.
        header.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&header, file.data(), file.size()));
        EXPECT_EQ(header.width, static_cast<png_uint_32>(size));
        EXPECT_EQ(header.height, static_cast<png_uint_32>(size));
        // Set after the header is read, because that call fills in the format of the file itself;
        // this asks for 8-bit RGBA instead.
        header.format = PNG_FORMAT_RGBA;
        // libpng writes raw bytes into this buffer, which works only while RgbaPixel is four bytes
        // in the order red, green, blue, alpha.
        std::vector<RgbaPixel> read(static_cast<size_t>(size * size));
        // A row stride of 0 means rows packed without gaps. No background or colour map is needed,
        // as alpha is kept and the format has no palette.
        ASSERT_TRUE(png_image_finish_read(&header, nullptr, read.data(), 0, nullptr));
        for (size_t i = 0; i < read.size(); ++i) {
            const RgbaPixel& a = read[i];
            const RgbaPixel& b = drawn.pixels[i];
            // Stops at the first pixel that differs, where the larger size could otherwise report
            // 16,384 failures.
            ASSERT_TRUE(a.red == b.red && a.green == b.green && a.blue == b.blue &&
                        a.alpha == b.alpha)
                << "pixel " << i;
        }
    }
}

}  // namespace
}  // namespace qor
