// qor-draw-icon: writes the program's icon as a 64 x 64 32-bit BMP.
#include <cstdio>
#include <string>

#include "tools/compose/bmp_image.h"
#include "tools/compose/file_output.h"
#include "tools/compose/icon_art.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: qor-draw-icon OUT.bmp\n", stderr);
        return 2;
    }
    std::string error;
    if (!qor::WriteFileReplacing(argv[1], qor::EncodeBmp(qor::DrawIcon(64)), error)) {
        std::fprintf(stderr, "qor-draw-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
