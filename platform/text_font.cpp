/*
 * Tries the console font files in order and stops at the first that loads, turning to the system's
 * monospace font when none does.
 */
#include "platform/text_font.h"

#include "platform/cell_font_fallback.h"
#include "platform/font_match.h"

namespace qor {
namespace {

// Where distributions install the 8 x 9 console font.
constexpr const char* ConsoleFontPaths[] = {
    "/usr/share/consolefonts/default8x9.psf.gz",
    "/usr/share/kbd/consolefonts/default8x9.psf.gz",
    "/usr/lib/kbd/consolefonts/default8x9.psf.gz",
};

constexpr int RegularWeight = 400;

}  // namespace

bool LoadTextFont(BitmapFont& font) {
    for (const char* path : ConsoleFontPaths) {
        if (LoadConsoleFontFile(path, font)) return true;
    }
    FontFile file;
    // The match has to come first: it supplies the path and face index that the renderer reads.
    return MatchFontFile({"monospace"}, RegularWeight, file) &&
           RenderCellFont(file.path.c_str(), file.faceIndex, font);
}

}  // namespace qor
