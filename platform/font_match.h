// Finds an installed font file through the system's font configuration.
#pragma once

#include <initializer_list>
#include <string>

namespace qor {

struct FontFile {
    std::string path;
    int faceIndex = 0;
};

// The best installed match for the first of these families that the configuration knows
// (later families are the fallbacks), at this weight (100..900, 400 regular, 700 bold).
// False when the font configuration offers no file at all.
bool MatchFontFile(std::initializer_list<const char*> families, int weight, FontFile& file);

}  // namespace qor
