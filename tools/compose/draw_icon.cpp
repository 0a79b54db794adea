// qor-draw-icon: writes the program's icon, drawn in code.
//
//   qor-draw-icon OUT.bmp             the window's icon: 64 x 64, a 32-bit BMP
//   qor-draw-icon --ico OUT.ico       the same as a Windows icon file
//   qor-draw-icon --png SIZE OUT.png  the desktop's icon: SIZE x SIZE (16 to 512), a PNG
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/compose/bmp_image.h"
#include "tools/compose/file_output.h"
#include "tools/compose/ico_image.h"
#include "tools/compose/icon_art.h"
#include "tools/compose/png_file.h"

namespace {

constexpr int SmallestPng = 16;
constexpr int LargestPng = 512;

int Usage() {
    std::fputs(
        "usage: qor-draw-icon OUT.bmp | qor-draw-icon --ico OUT.ico | "
        "qor-draw-icon --png SIZE OUT.png\n",
        stderr);
    return 2;
}

// SIZE as a whole number within the PNG sizes, else 0.
int ReadSize(const char* text) {
    char* end = nullptr;
    const long size = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || size < SmallestPng || size > LargestPng) return 0;
    return static_cast<int>(size);
}

int Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string error;
    if (bytes.empty()) {
        error = path + ": the image cannot be encoded";
    } else if (qor::WriteFileReplacing(path, bytes, error)) {
        return 0;
    }
    std::fprintf(stderr, "qor-draw-icon: %s\n", error.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2) return Write(argv[1], qor::EncodeBmp(qor::DrawIcon(64)));
    if (argc == 3 && std::string_view(argv[1]) == "--ico") {
        return Write(argv[2], qor::EncodeIco(qor::DrawIcon(64)));
    }
    if (argc != 4 || std::string_view(argv[1]) != "--png") return Usage();
    const int size = ReadSize(argv[2]);
    if (size == 0) {
        std::fprintf(stderr, "qor-draw-icon: size '%s' is not a number from %d to %d\n", argv[2],
                     SmallestPng, LargestPng);
        return 2;
    }
    return Write(argv[3], qor::EncodePng(qor::DrawIcon(size)));
}
