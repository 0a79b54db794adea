// qor-compose-theme: writes the theme song as an XM module.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/compose/file_output.h"
#include "tools/compose/theme_song.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: qor-compose-theme OUT.xm\n", stderr);
        return 2;
    }
    // The song is composed and encoded before WriteFileReplacing is entered, so a fault thrown by
    // the score leaves an earlier OUT.xm untouched. Failures here exit with 1, wrong usage with 2.
    try {
        std::string error;
        if (!qor::WriteFileReplacing(argv[1], qor::WriteXm(qor::ComposeThemeSong()), error)) {
            std::fprintf(stderr, "qor-compose-theme: %s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "qor-compose-theme: the score has a fault: %s\n", fault.what());
        return 1;
    }
    return 0;
}
